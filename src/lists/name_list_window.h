#pragma once

#include "controls/child_window.h"

#include <QString>

class QListWidget;
class QPushButton;

// A child window that edits a list of names: two small buttons at the top left, "+" (tooltip
// "Добавить новую позицию") and "-" (tooltip "Удалить выделенное"), and the list below them.
// A double-click on an entry (or F2 or Enter released on it) renames it; Delete or Backspace
// released on the list while an entry is selected, or "-", deletes it; Insert released on the
// list, or "+", adds one. A key acts only when its press came to the list too: the Enter that
// answers a prompt is pressed in the prompt and released on the list, and must not open the
// next one. F2 on the list is the list's own, not the main window's. What each command does is
// the window's own; each runs in its handler guard, so an error stops it with the standard
// error box, and each asks its prompt once.
//
// When the window is resized, the list's width becomes the window's width less 300 twips and
// its height the window's height less the list's top less 500 twips (a window too small for
// that leaves the list as it is). The window keeps no geometry of its own.
class clsName_List_Window : public clsChild_Window
{
    Q_OBJECT
public:
    QPushButton* Add_Button() const { return m_cmdAdd; }
    QPushButton* Delete_Button() const { return m_cmdDel; }
    QListWidget* List() const { return m_List; }

    // The selected entry (0-based), -1 when none is.
    int Selected_Entry() const;

    void Rename_Command(int entry);
    void Delete_Command();
    void Add_Command();

protected:
    // module: the window's name in error boxes; list_name: the object name of the list.
    clsName_List_Window(const QString& caption, const char* module, const QString& list_name, QWidget* parent);

    // The entry (0-based, in range) is renamed, deleted; a new one is added.
    virtual void Rename_Entry(int entry) = 0;
    virtual void Delete_Entry(int entry) = 0;
    virtual void Add_Entry() = 0;

    // Appends an entry and selects it; leaves no entry selected.
    void Append_Selected(const QString& text);
    void Select_None();

    const char* Module() const { return m_Module; }

    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* m_Module;
    // The key last pressed on the list, until it is released there; 0 for none.
    int m_Pressed_Key = 0;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QListWidget* m_List = nullptr;
};
