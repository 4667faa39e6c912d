#pragma once

#include <QString>

// Progress of a long command that works through a known number of items (cards, menu
// sheets). The command calls Start once, Step after each finished item and Finish at the
// end, whatever happened. This base shows nothing and never asks to stop.
class clsProgress
{
public:
    virtual ~clsProgress() = default;

    // total items are about to be worked through; title says what is being done.
    virtual void Start(int total, const QString& title)
    {
        (void)total;
        (void)title;
    }
    // One more item is done. False when the user asked to stop: the command then ends
    // without starting the next item.
    virtual bool Step() { return true; }
    // The command has ended (done, stopped or failed).
    virtual void Finish() {}
};

// A progress that shows nothing, for callers without a window.
inline clsProgress& No_Progress()
{
    static clsProgress none;
    return none;
}
