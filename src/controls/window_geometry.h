#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Set while a window applies its saved geometry, so that its resize handler does not store
// the size it is being given. Shared by every window that remembers its geometry.
extern bool Window_Loading;

// Sets Window_Loading for its lifetime and gives it back its former value when it ends.
class clsWindow_Loading
{
public:
    clsWindow_Loading() : m_Was(Window_Loading) { Window_Loading = true; }
    ~clsWindow_Loading() { Window_Loading = m_Was; }
    clsWindow_Loading(const clsWindow_Loading&) = delete;
    clsWindow_Loading& operator=(const clsWindow_Loading&) = delete;

private:
    bool m_Was;
};

// The frame whose geometry is remembered: the child window that holds `window` inside the
// main window, or the window itself.
QWidget* Outer_Window(QWidget* window);

struct Window_Geometry_Defaults
{
    int Height = 4755;
    int Width = 5655;
    int Top = 0;
    int Left = 0;
};

// The geometry, in twips, the window has in its normal state when it opens: the stored
// "Left", "Top", "Width" and "Height" when "WindowState" is "0", each falling back to its
// default when it is missing or not a whole number. Stored while the window was maximised or
// minimised they are the size it had then, not one to come back to: the defaults are given.
QRect Stored_Normal_Geometry(const QString& section, const Window_Geometry_Defaults& defaults = {});

// Applies the geometry stored under `section` (the window's caption) to the outer window of
// `window`, with Window_Loading set meanwhile. A "WindowState" other than "0" (default "0")
// maximises it; otherwise "Height", "Width", "Top" and "Left" (twips, outer size, position in
// the parent's client area) are applied, each falling back to its default when it is missing
// or not a whole number. The window is not shown by this.
void Restore_Window_Geometry(QWidget* window, const QString& section,
                             const Window_Geometry_Defaults& defaults = {});

// True when the outer window of `window` is to be shown maximised by the stored state.
bool Stored_Maximised(const QString& section);

// Stores the outer window's "Height", "Width", "Top", "Left" (twips, decimal text) and
// "WindowState" (0 normal, 1 minimised, 2 maximised) under `section`. Does nothing while
// Window_Loading is set or while the window is not shown (its geometry is not its own yet).
// Each value is stored on its own: one that fails is skipped.
void Store_Window_Geometry(QWidget* window, const QString& section);
