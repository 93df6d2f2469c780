#pragma once

// The mode of a record-entry screen: a stored record shown, a new record being typed, or the
// shown record being changed. The entry controller keeps it; saves are told whether they add
// (New) or change (Edit).
enum class RecordMode
{
    View,
    New,
    Edit,
};
