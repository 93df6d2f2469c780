#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct Context;
class Database;
class Help_frm;
class LactPatHelp_frm;

// What the screens share for the whole run: the context (year database and operating
// settings) and the lookup lists. Start-up builds one after the QApplication and passes it
// to every screen it opens; tests build their own on a TempStore's context.
class ScreenServices
{
public:
    // Builds the general lookup list at once (it is reused by every screen).
    explicit ScreenServices(Context &context);
    ~ScreenServices();
    ScreenServices(const ScreenServices &) = delete;
    ScreenServices &operator=(const ScreenServices &) = delete;

    Context &context() const { return m_context; }
    Database &db() const;

    Help_frm &help() const { return *m_help; }
    // The delivery-pattern list, built on first use.
    LactPatHelp_frm &patternHelp();

    // The F6 convention in one call: init the general list for the state word, show it
    // modally and return the picked code, or nothing when the operator left with Esc. The
    // window that opened the list is active again afterwards, its field focused.
    // withAppend shows the "新規登録" button (the product screen's unit list).
    std::optional<QString> lookup(const QString &state, const QString &sup1 = QString(),
                                  const QString &sup2 = QString(), bool withAppend = false);
    // The same for the delivery-pattern list.
    std::optional<QString> lookupPattern();

    // Opens the code-master screen on settings.CurrentTable (set by the application, which
    // knows the master screens); the unit list's "新規登録" button calls it.
    void setCodeMasterOpener(std::function<void()> opener);

private:
    Context &m_context;
    std::unique_ptr<Help_frm> m_help;
    std::unique_ptr<LactPatHelp_frm> m_patternHelp;
};
