#include "app/MenuCommands.h"
#include "app/screens/Menu_frm.h"
#include "app/screens/ScreenCatalogBuilder.h"
#include "framework/screens/ScreenServices.h"
#include "support/TempStore.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

// Every screen the menu offers opens on a fresh store as a window of its own, with the
// CurrentTable its command sets, and closes again with the menu.
TEST(ScreenCatalog, everyOfferedScreenOpensFromItsMenuButton)
{
    TempStore store;
    ScreenServices services(store.ctx);
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);

    ASSERT_FALSE(catalog.screens.isEmpty());
    for (const MenuCommand &c : MenuCommands()) {
        if (!catalog.screens.contains(c.name))
            continue;
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(menu.Command(c.index)->isEnabled());
        const QWidgetList before = QApplication::topLevelWidgets();
        menu.RunMenuCommand(c.name);
        if (!c.table.isEmpty()) {
            EXPECT_EQ(store.ctx.settings.CurrentTable, c.table);
        }
        QWidget *opened = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible() && w->objectName() != u"Menu_frm")
                opened = w;
        EXPECT_NE(opened, nullptr);
        if (opened) {
            EXPECT_TRUE(opened->windowTitle().startsWith(u' ')); // scaled once by the menu
        }
    }
    menu.closeOpenScreens();
    QApplication::processEvents();
    EXPECT_TRUE(store.db().isOpen());
}
