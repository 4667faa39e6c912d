#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class clsGrid_Adapter;
class QWidget;

// How every grid's cells are typed into, the same in every window, over a clsGrid_Adapter:
//   - a printable key on a selected cell starts the edit with that key in place of the content
//     (as in a spreadsheet); F2 and a double-click start it keeping the content, the cursor at
//     its end;
//   - Enter stores and moves one row down, Tab one column on (Shift+Tab back), and the editor
//     is closed before the move: nothing typed reaches the cell left behind;
//   - Esc closes the editor and the cell keeps what is stored; so do Enter and Tab over an edit
//     started keeping the content and left as it was (a figure shown rounded stays as stored);
//   - a number editor (clsNumber_Edit) is checked by its kind before anything is stored: a
//     refusal is said in a box naming the field, the edit ends and the cell keeps its value;
//   - a list editor (QComboBox) stores only once an item is chosen;
//   - leaving the editor for another control cancels the edit (or commits it, as the window
//     chooses); a box shown while storing does not count as leaving.
//
// The window keeps deciding which cells are edited and with which editor, and stores:
//   m_Cells = new clsCell_Editor(m_Grid, Title);
//   m_Cells->Add_Editor(m_txtPrice);                   // a clsNumber_Edit child of the grid
//   connect(m_Grid, &clsGrid_Adapter::Edit_Requested, ..., [](int row, int column, int key, bool& cancel) {
//       cancel = column != Col_Price;
//       if (!cancel) m_Cells->Open(m_txtPrice, row, column, key, m_Grid->Cell_Text(row, column));
//   });
//   connect(m_Grid, &clsGrid_Adapter::Edit_Committed, ..., [](int row, int column) {
//       if (!Guarded(Module, "Store", [&] { Store_Price(row, *m_Cells->Number()); }))
//           m_Cells->Refuse_Commit();                   // no move after a failed store
//       Show_Stored_Row(row);                           // what is shown is read back
//   });
class clsCell_Editor : public QObject
{
    Q_OBJECT
public:
    enum class Leave { Cancel, Commit };

    // A child of the grid's adapter; title is that of the refusals' boxes.
    clsCell_Editor(clsGrid_Adapter* grid, const QString& title, Leave leave = Leave::Cancel);

    // An editor of the grid's cells (a child of the grid or of its viewport, hidden): its keys
    // and its focus are watched from now on.
    void Add_Editor(QWidget* editor);

    // Shows the editor over the cell for the edit the grid raised with key (Edit_Requested);
    // a line editor gets the key typed, or text when the key is no printable one. A list
    // editor is filled and chosen in by the window first; a typed letter then chooses the
    // first item it begins. extra_width widens it (a list's arrow).
    void Open(QWidget* editor, int row, int column, int key, const QString& text, int extra_width = 0);
    // The editor shown over a cell; nullptr when none is.
    QWidget* Open_Editor() const { return m_Open; }

    // While Edit_Committed runs for a number editor: its value, checked by its kind (nothing
    // only for a blank the editor allows).
    std::optional<double> Number() const { return m_Number; }
    // Called by an Edit_Committed handler that refused the value or failed to store it (and
    // said so): the highlight stays on the cell instead of moving on.
    void Refuse_Commit() { m_Refused = true; }

    enum class Move { None, Down, Right, Left };
    // Ends the running edit as Enter (Down), Tab (Right), Shift+Tab (Left) or leaving the
    // editor (None) do.
    void Commit(Move move);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Close();
    void Focus_Changed(QWidget* old, QWidget* now);
    void Move_From(int row, int column, Move move);

    clsGrid_Adapter* m_Grid;
    QString m_Title;
    Leave m_Leave;
    QPointer<QWidget> m_Open;
    std::optional<double> m_Number;
    // What the editor held when it opened keeping the cell's content; nothing after a typed key.
    std::optional<QString> m_Opened;
    bool m_Refused = false;
    bool m_Committing = false;
};
