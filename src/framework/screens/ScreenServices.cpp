/*
 * Owns the two lookup windows and runs them modally for the screens. The general list is created
 * with the services and reused, while the pattern list is created on the first patternHelp call.
 * Each lookup re-initialises its window, runs it through ExecReturningFocus and returns a value
 * only when ReceiveFlg is set.
 */
#include "framework/screens/ScreenServices.h"

#include "framework/Context.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/LactPatHelp_frm.h"
#include "framework/screens/ModalFocus.h"

#include <QPushButton>

ScreenServices::ScreenServices(Context &context)
    : m_context(context)
    , m_help(std::make_unique<Help_frm>(context))
{
}

ScreenServices::~ScreenServices() = default;

Database &ScreenServices::db() const
{
    return m_context.YearDatabase;
}

LactPatHelp_frm &ScreenServices::patternHelp()
{
    if (!m_patternHelp)
        m_patternHelp = std::make_unique<LactPatHelp_frm>(m_context);
    return *m_patternHelp;
}

std::optional<QString> ScreenServices::lookup(const QString &state, const QString &sup1, const QString &sup2,
                                              bool withAppend)
{
    m_help->init(state, sup1, sup2);
    // Append is shown or hidden on every call, since the same window serves callers with and
    // without it.
    m_help->Append->setVisible(withAppend);
    ExecReturningFocus(*m_help);
    if (!m_help->ReceiveFlg)
        return std::nullopt;
    return m_help->ReceiveValue;
}

std::optional<QString> ScreenServices::lookupPattern()
{
    LactPatHelp_frm &list = patternHelp();
    list.init(QStringLiteral("Pat"));
    ExecReturningFocus(list);
    if (!list.ReceiveFlg)
        return std::nullopt;
    return list.ReceiveValue;
}

void ScreenServices::setCodeMasterOpener(std::function<void()> opener)
{
    m_help->onAppend = std::move(opener);
}
