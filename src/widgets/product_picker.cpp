/*
 * Runs a pop-up product list with type-ahead search, and a blocking call around it. The list keeps
 * the focus, so its keys pass through an event filter that edits the search text and moves the
 * selection before the list acts on them. Enter, a double click, Esc and closing from outside all
 * meet in Finish, which emits one closing signal. Rows count from 0 and product positions from 1,
 * and the two convert by adding 1. Pick_Product waits in a local event loop until the picker is
 * destroyed.
 */
#include "widgets/product_picker.h"

#include "controls/guard.h"
#include "controls/twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QPointer>

namespace {

constexpr const char* Module = "cboProd";
const QString No_Name = QStringLiteral("[без имени]");

QRect Twips_Rect(int left, int top, int width, int height)
{
    return QRect(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width), Twips_To_Pixels(height));
}

}

clsProduct_Picker::clsProduct_Picker(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("cboProd_Window"));
    // Pick_Product relies on this: its loop ends on the destroyed signal, which comes only because
    // closing deletes the picker.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(3090), Twips_To_Pixels(1545));

    m_cboProd = new QListView(this);
    m_cboProd->setObjectName(QStringLiteral("cboProd"));
    m_cboProd->setToolTip(QStringLiteral("Список продуктов, имеющихся в системе"));
    m_cboProd->setGeometry(Twips_Rect(0, 0, 3085, 1230));
    m_cboProd->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view may take one item's size for all rows, which keeps the layout of a very long list
    // cheap.
    m_cboProd->setUniformItemSizes(true);
    m_lblBuff = new QLabel(this);
    m_lblBuff->setObjectName(QStringLiteral("lblBuff"));
    m_lblBuff->setAttribute(Qt::WA_TranslucentBackground);
    m_lblBuff->setGeometry(Twips_Rect(0, 1320, 3015, 255));

    m_Names = Product_Full_Names();
    // A nameless product keeps its row under a placeholder; leaving it out would shift the
    // position of every product after it.
    for (QString& name : m_Names)
        if (name.isEmpty())
            name = No_Name;
    // The names shown as they are held: many thousand products make no item objects.
    m_Model = new QStringListModel(m_Names, this);
    m_cboProd->setModel(m_Model);

    m_cboProd->installEventFilter(this);
    connect(m_cboProd, &QListView::doubleClicked, this, [this] { Guarded(Module, "cboProd_DblClick", [this] { Take(); }); });
}

int clsProduct_Picker::Selected_Position() const
{
    const QModelIndex current = m_cboProd->currentIndex();
    // The view can make a row current without selecting it, as when it receives the focus, so both
    // are checked. Row 4 selected gives 5, and 0 stays free to mean none.
    return current.isValid() && m_cboProd->selectionModel()->isSelected(current) ? current.row() + 1 : 0;
}

int clsProduct_Picker::Item_Count() const { return int(m_Names.size()); }

QString clsProduct_Picker::Item_Text(int index) const { return m_Names.value(index); }

void clsProduct_Picker::Select_Row(int row)
{
    // The row becomes both current and selected, as Selected_Position needs.
    m_cboProd->selectionModel()->setCurrentIndex(m_Model->index(row), QItemSelectionModel::ClearAndSelect);
}

void clsProduct_Picker::Show_At(const QPoint& screen_point)
{
    move(screen_point);
    // A pop-up window takes the keyboard when it is shown.
    show();
    m_cboProd->setFocus(Qt::PopupFocusReason);
}

// The start row itself is tested, and the search does not wrap round at either end. An empty
// search text is contained in every name, so it matches the start row at once.
int clsProduct_Picker::Match(int from, int direction)
{
    // The names in lower case are made for the first search, not for every opening.
    if (m_Lower.size() != m_Names.size()) {
        m_Lower.reserve(m_Names.size());
        for (const QString& name : std::as_const(m_Names))
            m_Lower.append(name.toLower());
    }
    const QString search = m_Search.toLower();
    for (int i = from; i >= 0 && i < m_Lower.size(); i += direction)
        if (m_Lower[i].contains(search))
            return i;
    return -1;
}

void clsProduct_Picker::Select_First_Match()
{
    // After the search text is emptied this selects row 0. When nothing matches, the selection
    // stays where it was while the label still shows the text typed.
    const int found = Match(0, 1);
    if (found >= 0)
        Select_Row(found);
    m_lblBuff->setText(m_Search);
}

// Runs on the key's release, when the list has already moved by one row on the press. With matches
// at rows 2 and 7, Down from 2 moves to 3, and the search from 3 selects 7. With no further match
// the selection stays on 3; with no search text the start row matches and nothing changes.
void clsProduct_Picker::Step_To_Match(int direction)
{
    const int from = m_cboProd->currentIndex().isValid() ? m_cboProd->currentIndex().row() : -1;
    if (from < 0)
        return;
    const int found = Match(from, direction);
    if (found >= 0 && found != from)
        Select_Row(found);
}

// Returns true when the key is used up and must not reach the list. The branches that edit the
// search text fall through to the common search at the end; the others return early.
bool clsProduct_Picker::Key_Press(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        if (m_Search.isEmpty()) {
            Finish(false, 1);
            return true;
        }
        m_Search.clear();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter is used up even with nothing selected, and the picker then stays open.
        if (Selected_Position() > 0)
            Take();
        return true;
    } else if (key == Qt::Key_Backspace && !(modifiers & Qt::ControlModifier)) {
        if (m_Search.isEmpty())
            return false;
        m_Search.chop(1);
    } else if ((key == Qt::Key_Backspace && (modifiers & Qt::ControlModifier)) || text == QStringLiteral("\x7f")) {
        if (m_Search.isEmpty())
            return false;
        m_Search.clear();
    } else if (!text.isEmpty() && text.at(0).isPrint()) {
        // Only the first letter is put in upper case, and only for show, since Match compares in
        // lower case.
        m_Search += m_Search.isEmpty() ? text.toUpper() : text;
    } else {
        // Moves and other keys without a character are the list's own.
        return false;
    }
    Select_First_Match();
    return true;
}

bool clsProduct_Picker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_cboProd)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Stays false unless Key_Press returns true, and the key then goes on to the list.
        bool consumed = false;
        Guarded(Module, "cboProd_KeyPress", [&] { consumed = Key_Press(key->key(), key->text(), key->modifiers()); });
        return consumed;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up)
            Step_To_Match(key == Qt::Key_Down ? 1 : -1);
        return false;
    }
    // Each time the list receives the focus a new search begins; the selection is not touched.
    case QEvent::FocusIn:
        m_Search.clear();
        m_lblBuff->clear();
        return false;
    default:
        return false;
    }
}

void clsProduct_Picker::Take()
{
    const int position = Selected_Position();
    if (position > 0)
        Finish(true, position);
}

void clsProduct_Picker::Finish(bool chosen, int position)
{
    if (m_Finished)
        return;
    // Set before the signal and close(), because close() runs closeEvent, which calls Finish
    // again; without the flag a choice would be followed by Left.
    m_Finished = true;
    if (chosen)
        emit Product_Chosen(position);
    else
        emit Left(position);
    close();
}

void clsProduct_Picker::closeEvent(QCloseEvent* event)
{
    // Closed from outside: a click elsewhere or the end of the window that holds it.
    const int selected = Selected_Position();
    // After a choice or Esc this call does nothing, as the flag is already set. Otherwise row 4
    // selected reports 5, and no selection reports 1.
    Finish(false, selected > 0 ? selected : 1);
    QWidget::closeEvent(event);
}

std::optional<clsPicked_Product> Pick_Product(QWidget* parent, const QPoint& screen_point)
{
    QPointer<clsProduct_Picker> picker = new clsProduct_Picker(parent);
    // Stays 0 unless Product_Chosen comes; Left is not connected, so leaving the picker gives
    // nothing.
    int chosen = 0;
    QEventLoop loop;
    QObject::connect(picker, &clsProduct_Picker::Product_Chosen, &loop, [&chosen](int position) { chosen = position; });
    QObject::connect(picker, &QObject::destroyed, &loop, &QEventLoop::quit);
    picker->Show_At(screen_point);
    // The loop is entered only while the picker exists; had it been destroyed during Show_At, no
    // later signal would end the wait.
    if (picker)
        loop.exec();
    return chosen > 0 ? Product_At(chosen) : std::nullopt;
}
