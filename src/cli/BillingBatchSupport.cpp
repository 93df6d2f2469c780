#include "cli/BillingBatchSupport.h"

#include "cli/BatchCommand.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/StoreError.h"

#include <QTextStream>

#include <stdexcept>

void OpenBillingStore(Context &ctx, const QString &dataDir)
{
    OpenStoreForBatch(ctx, dataDir);
}

ProgressLines::ProgressLines(QTextStream &out, QString what)
    : m_out(out)
    , m_what(std::move(what))
{
}

void ProgressLines::operator()(int done, int total)
{
    if (total <= 0)
        return;
    const int tenth = static_cast<int>(static_cast<long long>(done) * 10 / total);
    if (tenth == m_lastTenth || (done != total && tenth == 0))
        return;
    m_lastTenth = tenth;
    m_out << "  " << m_what << ' ' << done << '/' << total << '\n' << Qt::flush;
}

std::function<void(int, int)> ProgressLines::callback()
{
    return [this](int done, int total) { (*this)(done, total); };
}

int RunBillingCommand(QTextStream &err, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const StoreError &) {
        throw;
    } catch (const std::invalid_argument &e) {
        err << "rondo-batch: " << QString::fromStdString(e.what()) << '\n';
        return ExitRefused;
    } catch (const std::exception &e) {
        err << "rondo-batch: " << QString::fromStdString(e.what()) << '\n';
        return ExitStoreFailed;
    }
}
