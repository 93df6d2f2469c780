#pragma once

// The error numbers a StoreError carries, whatever engine the store runs on. They are the
// numbers of the embedded engine (SQLite's result codes), which the error window has always
// shown; the server engine maps its own conditions (SQLSTATE) onto the same list, so a
// caller asks one question ("is the store busy?", "is this no store?") of either.
namespace StoreCode {

enum : int {
    Error = 1,        // an SQL error or a missing table or column
    Internal = 2,
    Permission = 3,   // the right to read or write is missing
    Abort = 4,
    Busy = 5,         // another program holds the store (the bounded wait ran out)
    Locked = 6,
    NoMemory = 7,
    ReadOnly = 8,     // a write to a store opened read-only
    Interrupt = 9,
    IoError = 10,
    Corrupt = 11,     // a damaged store
    Full = 13,
    CantOpen = 14,    // the file, folder or server cannot be reached or opened
    Protocol = 15,
    Constraint = 19,  // a declared key or rule refused the row
    Mismatch = 20,    // a value of the wrong kind for its column
    Misuse = 21,      // the program used the store wrongly (no open database, a bad name)
    Auth = 23,        // the server refused the login
    Format = 24,      // a file of the program holds what it cannot read
    Range = 25,       // no such column or parameter
    NotADatabase = 26,
    // Extended numbers: the primary number in the low byte.
    IoErrorFsync = IoError | (4 << 8),
    ConstraintUnique = Constraint | (8 << 8), // a duplicate key
};

// The primary number of a (possibly extended) number.
constexpr int primary(int code)
{
    return code & 0xff;
}

constexpr bool isBusy(int code)
{
    return primary(code) == Busy || primary(code) == Locked;
}

} // namespace StoreCode
