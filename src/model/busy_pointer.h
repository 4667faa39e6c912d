#pragma once

// The program's one busy (hourglass) mouse pointer: shown while an object of this class lives;
// nested objects keep it until the outermost ends, on every path out of a command, errors
// included. Commands show it around their work, never over a question: they ask first. Without
// a window system (tools, the tests' child programs) there is no pointer to change.
class clsBusy_Pointer
{
public:
    clsBusy_Pointer();
    ~clsBusy_Pointer();
    clsBusy_Pointer(const clsBusy_Pointer&) = delete;
    clsBusy_Pointer& operator=(const clsBusy_Pointer&) = delete;
};

// The normal pointer while an object of this class lives, for a message box shown in the
// middle of a busy command; the busy pointer comes back after it.
class clsNormal_Pointer
{
public:
    clsNormal_Pointer();
    ~clsNormal_Pointer();
    clsNormal_Pointer(const clsNormal_Pointer&) = delete;
    clsNormal_Pointer& operator=(const clsNormal_Pointer&) = delete;

private:
    bool m_Pushed = false;
};

// Whether the busy pointer is shown now. Safe to ask from any thread.
bool Busy_Pointer_Shown();
