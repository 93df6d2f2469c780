#pragma once

#include "framework/screens/FunctionKeys.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class ScreenServices;

// What the small list windows of one customer's entries share (the stops window, the one-off
// change window): the customer above a list of the entries, four entry fields below it, a
// product field with its name beside it, the guidance line and the key line.
//
// Keys in the list: Up/Down choose an entry, Return takes it into the fields (editEntry), F2
// or Delete deletes it (deleteEntry), F1 starts a new entry (newEntry), Esc closes. In the
// fields: Return or Down moves on once the field is taken (enterField), Return on the last
// field saves, Up moves back (from the first field to the list), F6 on the product field opens
// the product list, F10 takes the field it is typed in and saves.
class CustomerEntryList : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FieldCount = 4;

    QTableWidget *list() const { return m_list; }
    QLabel *productName() const { return m_productName; }
    QLabel *modeLabel() const { return m_mode; }
    // The guidance line, which also tells what the last save or delete did.
    QLabel *status() const { return m_status; }

    // A field's place in twips and the CP932 bytes it takes.
    struct FieldPlace
    {
        int left, top, width, maxBytes;
    };
    struct Layout
    {
        QString objectName;
        QString title;
        QStringList columns;
        std::vector<int> columnWidths; // twips; the last column takes the rest
        std::array<FieldPlace, FieldCount> fields;
        int productField = 0;
        int productNameLeft = 0, productNameTop = 0;
        int statusTop = 0;
        QString guidance;
    };

protected:
    CustomerEntryList(ScreenServices &services, int customer, const Layout &layout, QWidget *parent);

    // The hooks of the window's own entries.
    virtual int entryCount() const = 0;
    virtual void newEntry() = 0;
    virtual void editEntry(int row) = 0;
    virtual void deleteEntry(int row) = 0;
    virtual void save() = 0;
    // Checks the field as the cursor leaves it; false (after telling the operator, the cursor
    // back in the field) keeps it there.
    virtual bool enterField(int index) = 0;

    QLineEdit *entryField(int index) const { return m_fields[index]; }
    ScreenServices &services() const { return m_services; }
    int customer() const { return m_customer; }

    // The list's rows (one text a column), the row `select` chosen; columns in `rightAligned`
    // stand at the right.
    void showRows(const std::vector<QStringList> &rows, int select, const std::vector<int> &rightAligned = {});
    // Empty fields in "新規", the cursor in the first.
    void clearFields();
    // The product's name beside the product field; `blankCaption` when the field is empty, and
    // nothing for a product that does not exist.
    void showProductName(const QString &blankCaption);
    // Asks `question`; on yes runs `remove` and tells `done` on the guidance line.
    void askAndDelete(const QString &question, const std::function<void()> &remove, const QString &done);
    // Runs a save's store work: a store failure, or a refusal inside the save (std::
    // invalid_argument: another terminal changed the data meanwhile), is told and the cursor
    // goes to the first field. True when the work went through.
    bool storeWork(const std::function<void()> &work);
    // The save was refused: the message, and the cursor in `field`.
    void refuse(const QString &message, int field);
    // After a save: the list shows row `select`, the fields are new, the line tells `text`.
    void saved(int select, const QString &text);
    // The row of a saved entry in the list as read again (0 when it is not there).
    template <class Entry>
    static int rowOf(const std::vector<Entry> &entries, const Entry &entry)
    {
        const auto found = std::find(entries.begin(), entries.end(), entry);
        return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
    }
    // The question about slips already made: on `yes` runs `write`, whose text the guidance
    // line then shows; on `no` the slips stay as they are.
    QString askAboutMadeSlips(const QString &question, const QString &yes, const QString &no,
                              const std::function<QString()> &write);

    void alert(const QString &text);
    void focusField(int index);
    int currentRow() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenServices &m_services;
    int m_customer;
    FunctionKeys m_keys;
    QTableWidget *m_list = nullptr;
    std::array<QLineEdit *, FieldCount> m_fields{};
    int m_productField = 0;
    QLabel *m_productName = nullptr;
    QLabel *m_mode = nullptr;
    QLabel *m_status = nullptr;
};
