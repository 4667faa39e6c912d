/*
 * Converts between a window's pixel geometry and the twips texts kept in the settings, one section
 * per window. Restoring and storing both resolve their widget with Outer_Window first, so they
 * measure and move the same frame. Restoring holds Window_Loading set through a guard object, and
 * storing returns early while it is set, so resize events caused by a restore are not written
 * back. On reading, an unusable number gives way to its default; on writing, each value fails
 * alone.
 */
#include "controls/window_geometry.h"

#include "controls/twips.h"
#include "model/error.h"
#include "model/value_reader.h"
#include "settings/settings_store.h"

#include <QMdiSubWindow>
#include <QWidget>

bool Window_Loading = false;

namespace {

int Stored_Twips(const QString& section, const QString& key, int default_twips)
{
    // The text is read as long long and accepted only if it survives the narrowing to int:
    // 3000000000 would come back as -1294967296, so the default is taken instead.
    const std::optional<long long> value = Text_To_Whole(Reg_Get_Section(section, key, QString::number(default_twips)));
    return value && *value == int(*value) ? int(*value) : default_twips;
}

// Swallows clsError alone; an exception of another type still leaves Store_Window_Geometry and
// ends the remaining saves.
template <class F>
void Skip_On_Failure(F&& save)
{
    try {
        save();
    } catch (const clsError&) {
    }
}

}

QWidget* Outer_Window(QWidget* window)
{
    if (!window)
        return nullptr;
    if (qobject_cast<QMdiSubWindow*>(window))
        return window;
    // Having a sub-window as parent is not enough: only its content widget stands for it. Another
    // child of the sub-window is its own outer window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->widget() == window)
        return sub;
    return window;
}

bool Stored_Maximised(const QString& section)
{
    // Any text but "0", spaces aside, counts as maximised. The "1" stored for a minimised window
    // therefore also makes it open maximised.
    return Reg_Get_Section(section, QStringLiteral("WindowState"), QStringLiteral("0")).trimmed() != QLatin1String("0");
}

QRect Stored_Normal_Geometry(const QString& section, const Window_Geometry_Defaults& defaults)
{
    if (Stored_Maximised(section))
        return {defaults.Left, defaults.Top, defaults.Width, defaults.Height};
    // QRect takes left, top, width, height, while the defaults struct lists height first; keep to
    // the order of the constructor.
    return {Stored_Twips(section, QStringLiteral("Left"), defaults.Left), Stored_Twips(section, QStringLiteral("Top"), defaults.Top),
            Stored_Twips(section, QStringLiteral("Width"), defaults.Width),
            Stored_Twips(section, QStringLiteral("Height"), defaults.Height)};
}

void Restore_Window_Geometry(QWidget* window, const QString& section, const Window_Geometry_Defaults& defaults)
{
    QWidget* outer = Outer_Window(window);
    if (!outer)
        return;
    // Must outlive the state change, the resize and the move below; its destructor gives the flag
    // back on both ways out.
    clsWindow_Loading loading;
    if (Stored_Maximised(section)) {
        // Only the minimised bit is cleared, as a window carrying both bits would stay minimised;
        // the other state bits are kept.
        outer->setWindowState((outer->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    const QRect twips = Stored_Normal_Geometry(section, defaults);
    outer->setWindowState(outer->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // A stored zero or negative size still yields one pixel. At 15 twips to the pixel the default
    // 5655 x 4755 becomes 377 x 317.
    const QSize size(std::max(1, Twips_To_Pixels(twips.width())), std::max(1, Twips_To_Pixels(twips.height())));
    const QPoint position(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()));
    // A top-level window's decorations are known only once it is shown: its frame is placed
    // at the position and its client area given the size.
    outer->resize(size);
    outer->move(position);
}

void Store_Window_Geometry(QWidget* window, const QString& section)
{
    QWidget* outer = Outer_Window(window);
    if (!outer || Window_Loading || !outer->isVisible())
        return;
    // A child window's geometry is its outer frame in the parent's client area; a top-level
    // window is placed by its frame and sized by its client area, as it is restored.
    const QRect current(outer->pos(), outer->size());
    // Minimised is tested first because a window minimised from the maximised state carries both
    // bits; it is stored as 1.
    const int state = outer->isMinimized() ? 1 : outer->isMaximized() ? 2 : 0;
    Skip_On_Failure([&] { Reg_Save_Section(section, QStringLiteral("Height"), QString::number(Pixels_To_Twips(current.height()))); });
    Skip_On_Failure([&] { Reg_Save_Section(section, QStringLiteral("Width"), QString::number(Pixels_To_Twips(current.width()))); });
    Skip_On_Failure([&] { Reg_Save_Section(section, QStringLiteral("Top"), QString::number(Pixels_To_Twips(current.top()))); });
    Skip_On_Failure([&] { Reg_Save_Section(section, QStringLiteral("Left"), QString::number(Pixels_To_Twips(current.left()))); });
    Skip_On_Failure([&] { Reg_Save_Section(section, QStringLiteral("WindowState"), QString::number(state)); });
}
