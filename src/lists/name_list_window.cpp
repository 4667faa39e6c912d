/*
 * Builds a list with an add and a delete button and turns clicks, double-clicks and key releases
 * into three commands. Rename and delete first make sure that there is an entry to act on; all
 * three then call the derived window's virtual method under an error guard. Keys arrive through
 * eventFilter, which remembers a press in m_Pressed_Key and acts on the matching release. The
 * derived window changes the list itself, with Append_Selected and Select_None as helpers.
 */
#include "lists/name_list_window.h"

#include "controls/control_makers.h"
#include "controls/guard.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace {

// Design places and sizes, in twips.
constexpr int Button_Size = 330;
constexpr int Button_Top = 60;
constexpr int Add_Left = 100;
constexpr int Delete_Left = 480;
constexpr int List_Left = 100;
constexpr int List_Top = 460;
constexpr int Design_Width = 4200;
constexpr int Design_Height = 4800;

}

// The module pointer is kept without copying its text, so the text must outlive the window, as a
// string literal does. Filling the list is left to the derived constructor.
clsName_List_Window::clsName_List_Window(const QString& caption, const char* module, const QString& list_name,
                                         QWidget* parent)
    : clsChild_Window(caption, module, {Design_Width, Design_Height}, parent), m_Module(module)
{
    Store_No_Geometry();
    m_cmdAdd = Make_Button(Client(), "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить новую позицию"));
    m_cmdDel = Make_Button(Client(), "cmdDel", QStringLiteral("-"), QStringLiteral("Удалить выделенное"));
    // The list keeps the focus: the keys act on it.
    for (QPushButton* button : {m_cmdAdd, m_cmdDel})
        button->setFocusPolicy(Qt::NoFocus);
    m_List = new QListWidget(Client());
    m_List->setObjectName(list_name);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setUniformItemSizes(true);
    Place(m_cmdAdd, Add_Left, Button_Top, Button_Size, Button_Size);
    Place(m_cmdDel, Delete_Left, Button_Top, Button_Size, Button_Size);
    // Uses the same margins as Form_Resize: 4200 - 300 = 3900 twips wide and 4800 - 460 - 500 =
    // 3840 high.
    Place(m_List, List_Left, List_Top, Design_Width - 300, Design_Height - List_Top - 500);
    Collect_Access_Keys();

    m_List->installEventFilter(this);
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { Add_Command(); });
    connect(m_cmdDel, &QPushButton::clicked, this, [this] { Delete_Command(); });
    connect(m_List, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Rename_Command(m_List->row(item)); });
}

int clsName_List_Window::Selected_Entry() const
{
    const QList<QListWidgetItem*> selected = m_List->selectedItems();
    return selected.isEmpty() ? -1 : m_List->row(selected.first());
}

void clsName_List_Window::Rename_Command(int entry)
{
    // Enter or F2 can be released with nothing selected, in which case Selected_Entry passes -1.
    if (entry < 0 || entry >= m_List->count())
        return;
    Guarded(m_Module, "lst_DblClick", [&] { Rename_Entry(entry); });
}

void clsName_List_Window::Delete_Command()
{
    const int entry = Selected_Entry();
    if (entry < 0)
        return;
    Guarded(m_Module, "lst_KeyUp", [&] { Delete_Entry(entry); });
}

void clsName_List_Window::Add_Command()
{
    Guarded(m_Module, "lst_KeyUp", [&] { Add_Entry(); });
}

void clsName_List_Window::Append_Selected(const QString& text)
{
    m_List->addItem(text);
    m_List->setCurrentRow(m_List->count() - 1);
}

void clsName_List_Window::Select_None()
{
    // Qt keeps the current row and the selection apart, so both are cleared; Selected_Entry looks
    // at the selection.
    m_List->setCurrentRow(-1);
    m_List->clearSelection();
}

void clsName_List_Window::Form_Resize()
{
    Set_Width(m_List, Window_Width() - 300);
    Set_Height(m_List, Window_Height() - T(m_List) - 500);
}

bool clsName_List_Window::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_List)
        return clsChild_Window::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return clsChild_Window::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys of the number pad carry the keypad modifier, which is masked out so that its Enter and
    // Delete work too. Ctrl+Delete, for example, is not plain and passes through.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (type == QEvent::ShortcutOverride) {
        // Renaming by F2 is the list's, before the main window's key of the same name.
        if (plain && key->key() == Qt::Key_F2) {
            // Accepting the override makes Qt deliver F2 as an ordinary key press instead of
            // running a shortcut; that press then comes through this filter and is remembered.
            event->accept();
            return true;
        }
        return clsChild_Window::eventFilter(watched, event);
    }
    // A held key sends repeated presses and releases. Skipping them leaves one command, run when
    // the key is really let go.
    if (key->isAutoRepeat())
        return clsChild_Window::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        m_Pressed_Key = key->key();
        return clsChild_Window::eventFilter(watched, event);
    }
    // A release whose press went elsewhere (to a prompt that has closed since) is not a command.
    const bool pressed_here = m_Pressed_Key == key->key();
    // Cleared before the command runs, as that may open a prompt. Enter released on the list opens
    // the rename prompt; the Enter that answers it is pressed there, so its release finds 0 here
    // and does not open a second prompt.
    m_Pressed_Key = 0;
    if (plain && pressed_here) {
        switch (key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            Delete_Command();
            return true;
        case Qt::Key_Insert:
            Add_Command();
            return true;
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Rename_Command(Selected_Entry());
            return true;
        default:
            break;
        }
    }
    return clsChild_Window::eventFilter(watched, event);
}
