#pragma once

#include <QString>
#include <stdexcept>

// A failure of the store: the engine's error number, where it happened (the statement or
// file) and the engine's description. Thrown by every store operation; screens show it in
// the error window, rondo-batch prints it as a one-line reason.
class StoreError : public std::runtime_error
{
public:
    StoreError(int number, QString source, QString description);

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};
