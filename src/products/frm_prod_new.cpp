/*
 * Turns the row under the shared product cursor into a card and writes the user's changes back to
 * the product base. Commands move the cursor or store something and then come to Show_Position,
 * which reloads the card through Show_Act_Prod and sets the command states through Button. m_Shown
 * is the common state: the three grids are built on it, its Card is empty while no stored product
 * is shown, and its Code lets Anchor_Cursor find the product again. Handlers run inside Guarded,
 * so a command may restore the card and rethrow a clsError for its guard to deal with.
 */
#include "products/frm_prod_new.h"

#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/guard.h"
#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "data/product_cursor.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/name_rules.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "products/nutrients_part.h"
#include "widgets/product_picker.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

const QString frmProdNew::Caption = QStringLiteral("Продукты");

namespace {

constexpr const char* Module = Product_Module;
const QString No_Product = QStringLiteral("Продукт не обнаружен");
const QString No_Price_Note = QStringLiteral("Нет цены: блюда с этим продуктом оцениваются в 0");
// The fields as messages name them.
const QString Full_Name_Field = QStringLiteral("Продукт (полное наименование)");
const QString Short_Name_Field = QStringLiteral("Продукт (сокращенное наименование)");

}

frmProdNew::frmProdNew(QWidget* parent) : clsChild_Window(Caption, Module, {9885, 6555}, parent)
{
    // The geometry, the columns' widths, the menus' look and the display settings: some twenty
    // values, read in one reading of the settings.
    const clsSettings_Reading reading;
    // The order matters: the control pointers are null until Build_Controls has run, and the steps
    // after it dereference them.
    Build_Controls();
    Place_Controls();
    Connect_Handlers();
    Collect_Access_Keys();
    Restore_Geometry();
    // Loaded only after Connect_Handlers, so that the callback given to Set_Rules_Read is in place
    // when the first product is shown.
    Guarded(Module, "Form_Load", [this] { Form_Load(); });
    Lay_Out();
}

frmProdNew::~frmProdNew() = default;

void frmProdNew::Build_Controls()
{
    QWidget* c = Client();
    m_cmdSpis = Make_Button(c, "cmdSpis", QStringLiteral("..."), QStringLiteral("Поиск продуктов"));
    m_cmdFirst = Make_Button(c, "cmdFirst", QStringLiteral("<<"), QStringLiteral("к первому продукту базы"));
    m_cmdBack = Make_Button(c, "cmdBack", QStringLiteral("<"), QStringLiteral("к предыдущему продукту базы"));
    m_cmdForw = Make_Button(c, "cmdForw", QStringLiteral(">"), QStringLiteral("к следующему продукту базы"));
    m_cmdEnd = Make_Button(c, "cmdEnd", QStringLiteral(">>"), QStringLiteral("к последнему продукту базы"));
    m_cmdAdd = Make_Button(c, "cmdAdd", QStringLiteral("+"), QStringLiteral("добавить новый продукт"));
    m_cmdDel = Make_Button(c, "cmdDel", QStringLiteral("-"), QStringLiteral("удалить выделенный продукт из базы"));
    m_cmdUpdate = Make_Button(c, "cmdUpdate", QStringLiteral("#"), QStringLiteral("запомнить введенные изменения"));
    m_lblFN = Make_Label(c, "lblFN", QStringLiteral("Продукт (&полное наименование)"));
    m_txtFN = Make_Text(c, "txtFN");
    m_lblSN = Make_Label(c, "lblSN", QStringLiteral("Продукт (&сокращенное наименование)"));
    m_txtSN = Make_Text(c, "txtSN");
    m_chkSez = new QCheckBox(QStringLiteral("Се&зонный продукт"), c);
    m_chkSez->setObjectName(QStringLiteral("chkSez"));
    m_lblPrice = Make_Label(c, "lblPrice", QStringLiteral("&Цены"));
    // The note goes in twice, as text and as tooltip. Form_Resize shortens the text to the width
    // at hand and takes the whole sentence from the tooltip each time, so the tooltip must stay
    // complete.
    m_lblNoPrice = Make_Label(c, "lblNoPrice", No_Price_Note, nullptr, No_Price_Note);
    // Its own palette rather than a style sheet, which would give the label a style of its own.
    QPalette warning = m_lblNoPrice->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    m_lblNoPrice->setPalette(warning);
    m_lblNoPrice->hide();
    m_Price = new clsPrice_Grid(this, m_Shown);
    m_lblMeh = Make_Label(c, "lblMeh", QStringLiteral("&Мех. обработка"));
    m_Meh = new clsProcessing_Grid(this, m_Shown);
    m_lblNac = Make_Label(c, "lblNac", QStringLiteral("Правила &наценки"));
    // Takes the price grid by dereferencing m_Price, which therefore has to be created before it.
    m_Nac = new clsMarkup_Grid(this, m_Shown, *m_Price);
    m_Nutrients = new clsNutrients_Part(c);
    // Carries the shown product's code as text and stays hidden. The commands here work from
    // m_Shown, not from this label.
    m_lblCodeActProd = Make_Label(c, "lblCodeActProd", QString(), nullptr, QStringLiteral("Код текущего продукта"));
    m_lblCodeActProd->hide();
    // The grids' captions tell what they hold as the grids do.
    for (const auto& [label, grid] : {std::pair(m_lblMeh, m_Meh->Grid()), std::pair(m_lblNac, m_Nac->Grid())})
        label->setToolTip(grid->toolTip());

    // The letter after "&" in a caption moves the focus to the label's buddy, so each pair has to
    // match and the grids must exist by now.
    m_lblFN->setBuddy(m_txtFN);
    m_lblSN->setBuddy(m_txtSN);
    m_lblPrice->setBuddy(m_Price->Grid());
    m_lblMeh->setBuddy(m_Meh->Grid());
    m_lblNac->setBuddy(m_Nac->Grid());

    m_cPMe = new clsPopup_Menu(c);
    m_cPMe->setObjectName(QStringLiteral("cPMe"));
    // Lets eventFilter see right clicks on the window's free area, where no control of its own
    // takes them.
    c->installEventFilter(this);
}

void frmProdNew::Connect_Handlers()
{
    // Gives a button a guarded handler. The body is copied into the connection, but of the
    // procedure name only the pointer is kept, so pass a string literal, which lives as long as
    // the program.
    const auto command = [this](QPushButton* button, const char* procedure, auto body) {
        connect(button, &QPushButton::clicked, this, [procedure, body] { Guarded(Module, procedure, body); });
    };
    command(m_cmdSpis, "cmdSpis_Click", [this] { cmdSpis_Click(); });
    command(m_cmdFirst, "cmdFirst_Click", [this] { Move_Command(Item_First); });
    command(m_cmdBack, "cmdBack_Click", [this] { Move_Command(Item_Back); });
    command(m_cmdForw, "cmdForw_Click", [this] { Move_Command(Item_Forw); });
    command(m_cmdEnd, "cmdEnd_Click", [this] { Move_Command(Item_End); });
    command(m_cmdAdd, "cmdAdd_Click", [this] { cmdAdd_Click(); });
    command(m_cmdDel, "cmdDel_Click", [this] { cmdDel_Click(); });
    command(m_cmdUpdate, "cmdUpdate_Click", [this] { Store_Names(); });
    // Connected to clicked, which setChecked does not emit. Filling the card can therefore set the
    // tick without storing the flag.
    connect(m_chkSez, &QCheckBox::clicked, this, [this] { Guarded(Module, "chkSez_Click", [this] { chkSez_Click(); }); });
    connect(m_txtFN, &QLineEdit::textEdited, this, [this] { Names_Edited(); });
    connect(m_txtSN, &QLineEdit::textEdited, this, [this] { Names_Edited(); });
    connect(m_cPMe, &clsPopup_Menu::Item_Chosen, this, [this](int n) { cPMe_Click(n); });

    // The price part reads the markup rules and this callback hands them on to the markup grid.
    // The note about a missing price is refreshed at the same moment, so both follow the product
    // just read.
    m_Price->Set_Rules_Read([this](const QList<clsMarkup_Rule>& rules) {
        // Without a price (no price row, or the newest delivery's price empty) the product's
        // lines cost 0.
        m_lblNoPrice->setVisible(!m_Price->Purchase_Price());
        m_Nac->Show_Rules(rules);
    });

    // The settings window changes them while this window is open: they apply once it is back.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
        // True only on the change from inactive to active. Maximizing a window that is already
        // active changes other state bits and reads nothing.
        if ((now & Qt::WindowActive) && !(old & Qt::WindowActive))
            Guarded(Module, "Form_Activate", [this] { Read_Settings(); });
    });
}

// ---- Opening

void frmProdNew::Form_Load()
{
    // Each step of the opening has its own guard, so that a cursor that fails to open does not
    // keep the menus and columns from being set up.
    Guarded(Module, "Form_Load", [] {
        clsProduct_Cursor& cursor = Product_Cursor();
        cursor.Activate();
        // On the first product without counting them: a count reads every product's key.
        if (cursor.Position() > 0 || cursor.Count() > 0)
            cursor.Move_First();
    });
    m_Price->Adapter()->Set_Editable(true);
    Guarded(Module, "Load_Menu_Meh", [this] { m_Meh->Load_Menu(); });
    Guarded(Module, "Load_Menu_Price", [this] { m_Price->Load_Menu(); });
    Guarded(Module, "Load_Menu_Nac", [this] { m_Nac->Load_Menu(); });
    Guarded(Module, "Load_Menu_Form", [this] { Load_Menu_Form(); });
    Guarded(Module, "Form_SGR", [this] { Form_SGR(); });
    // 0 leaves the cursor where it stands, here on the first product if there is one.
    Show_Position(0);
}

void frmProdNew::Form_SGR()
{
    // The processing grid's header is that of the display mode the window opens with.
    Read_Settings();
    // The casts give the three different pointer types their common base, without which the list
    // could not be looped over.
    for (clsProduct_Grid* grid : {static_cast<clsProduct_Grid*>(m_Price), static_cast<clsProduct_Grid*>(m_Meh),
                                  static_cast<clsProduct_Grid*>(m_Nac)})
        grid->Add_Columns();
}

void frmProdNew::Load_Menu_Form()
{
    // Positions count from 1 and include the separators, so this list and Window_Item must change
    // together: "&Удалить" is the eighth caption and Item_Del is 8. A caption put in the middle
    // would shift every command after it.
    m_cPMe->Clear_Items();
    for (const char* caption : {"&Список", "В &начало", "&Предыдущий", "С&ледующий", "В &конец", "-", "&Добавить...",
                                "&Удалить", "-", "&Запомнить"})
        m_cPMe->Add_Item(QString::fromUtf8(caption));
    m_cPMe->Apply_Look_Settings(Caption);
}

void frmProdNew::Read_Settings()
{
    // During opening this nests inside the constructor's reading. When the window becomes active
    // again it is the one that groups the three values.
    const clsSettings_Reading reading;
    m_Shown.Loss = Loss_Display_Mode();
    m_Shown.Global_Nac = Get_Global_Nac();
    m_Shown.Locale = Price_Locale();
}

// ---- The card

void frmProdNew::Anchor_Cursor()
{
    const qlonglong shown = m_Shown.Code;
    clsProduct_Cursor& cursor = Product_Cursor();
    // With -1 no product is shown and the cursor is left alone. If the card holds code 17 and the
    // cursor has gone to 40, 17 is looked up again; if 17 no longer exists, the first product
    // takes its place.
    if (shown >= 0 && cursor.Code() != shown && !cursor.Find(shown))
        cursor.Move_First();
}

// Empties the grids, the nutrients and the note, but leaves the names, the seasonal flag and
// m_Shown to the caller.
void frmProdNew::Clear_Card()
{
    m_Price->Clear();
    m_Nac->Clear();
    m_Meh->Clear();
    // -1 stands for no product, as it does in m_Shown.Code.
    m_Nutrients->Show(-1);
    m_lblNoPrice->hide();
}

void frmProdNew::Show_Act_Prod()
{
    Clear_Card();
    // Emptied before the read: should Current_Product throw, no card is left, and Button then
    // switches the commands off instead of letting them act on the previous product.
    m_Shown.Card.reset();
    m_Shown.Card = Current_Product();
    const std::optional<clsProduct_Card>& card = m_Shown.Card;
    if (!card) {
        m_txtFN->clear();
        m_txtSN->clear();
        m_lblCodeActProd->clear();
        // Tells Anchor_Cursor that there is no product to return to.
        m_Shown.Code = -1;
        m_chkSez->setChecked(false);
        Msg_Box(No_Product, Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    Set_Save_Enabled(false);
    // Filling the fields is no typing: textEdited stays silent.
    m_txtFN->setText(card->Full_Name);
    m_txtSN->setText(card->Name);
    m_txtFN->setCursorPosition(0);
    m_txtSN->setCursorPosition(0);
    m_chkSez->setChecked(card->Seasonal);
    m_lblCodeActProd->setText(QString::number(card->Code));
    m_Shown.Code = card->Code;
    // Show takes no code here, so Card and Code must already be those of the new product.
    m_Meh->Show();
    m_Price->Show(card->Code);
    m_Nutrients->Show(card->Code);
}

// Switches everything that needs a stored product except the name fields. They are kept apart
// because cmdAdd_Click needs the names open while the rest is off.
void frmProdNew::sgr_Enabed(bool enabled)
{
    m_Price->Set_Enabled(enabled);
    m_Meh->Set_Enabled(enabled);
    m_Nac->Set_Enabled(enabled);
    m_Nutrients->Set_Enabled(enabled);
    m_chkSez->setEnabled(enabled);
}

void frmProdNew::Button()
{
    clsProduct_Cursor& cursor = Product_Cursor();
    // Positions count from 1; 0 means the cursor stands on no product.
    const int p = cursor.Position();
    // Without a product there is nothing to move to, delete, change or store.
    const bool product = p > 0 && m_Shown.Card;
    sgr_Enabed(product);
    m_txtFN->setEnabled(product);
    m_txtSN->setEnabled(product);
    // On the first product only the forward commands are on, on the last only the backward ones,
    // and with a single product neither. The "+" and the list are not touched here, so a product
    // can still be added to an empty base.
    const bool back = product && p != 1;
    const bool forward = product && cursor.Has_Next();
    m_cmdFirst->setEnabled(back);
    m_cmdBack->setEnabled(back);
    m_cPMe->Enable_Item(Item_First, back);
    m_cPMe->Enable_Item(Item_Back, back);
    m_cmdEnd->setEnabled(forward);
    m_cmdForw->setEnabled(forward);
    m_cPMe->Enable_Item(Item_Forw, forward);
    m_cPMe->Enable_Item(Item_End, forward);
    // A card just loaded equals what is stored; Names_Edited switches saving on again with the
    // first typed change.
    Set_Save_Enabled(false);
    m_cmdDel->setEnabled(product);
    m_cPMe->Enable_Item(Item_Del, product);
}

void frmProdNew::Set_Save_Enabled(bool enabled)
{
    // The button and the menu item are one command and must be switched together, so go through
    // this method rather than setting either alone.
    m_cmdUpdate->setEnabled(enabled);
    m_cPMe->Enable_Item(Item_Update, enabled);
}

void frmProdNew::Names_Edited()
{
    // With neither a new product nor a card there is nothing to store under, and Store_Names would
    // return at once.
    if (m_New_Product || m_Shown.Card)
        Set_Save_Enabled(true);
}

void frmProdNew::Show_Position(int position)
{
    // Any move or reload ends the entry of a new product, so the flag falls before the card is
    // filled.
    m_New_Product = false;
    if (position > 0)
        Product_Cursor().Move_To(position);
    // Two guards, so that Button still sets the command states when showing the product has
    // failed.
    Guarded(Module, "Show_Act_Prod", [this] { Show_Act_Prod(); });
    Guarded(Module, "Button", [this] { Button(); });
}

void frmProdNew::Move_Command(Window_Item item)
{
    // Has to come before the step: "next" means next after the product on the card, not after
    // wherever another window left the cursor.
    Anchor_Cursor();
    clsProduct_Cursor& cursor = Product_Cursor();
    switch (item) {
    case Item_First: cursor.Move_First(); break;
    case Item_Back: cursor.Move_Prev(); break;
    case Item_Forw: cursor.Move_Next(); break;
    case Item_End: cursor.Move_Last(); break;
    default: break;
    }
    Show_Position(0);
}

void frmProdNew::cmdSpis_Click()
{
    // m_Picker is a QPointer and turns null when the picker is destroyed, so this test cannot meet
    // a dangling pointer. An open picker is closed before another replaces it.
    if (m_Picker)
        m_Picker->close();
    m_Picker = new clsProduct_Picker(this);
    // Choosing a product and leaving the picker both report a position, and both reload the card
    // from it.
    const auto take = [this](int position) { Show_Position(position); };
    connect(m_Picker, &clsProduct_Picker::Product_Chosen, this, take);
    connect(m_Picker, &clsProduct_Picker::Left, this, take);
    // Just below the button.
    const int offset = Twips_To_Pixels(50);
    m_Picker->Show_At(m_cmdSpis->mapToGlobal(QPoint(offset, m_cmdSpis->height() + offset)));
}

void frmProdNew::cmdAdd_Click()
{
    m_cmdDel->setEnabled(false);
    m_cPMe->Enable_Item(Item_Del, false);
    // Nothing is stored yet; the flag makes Store_Names create a product instead of renaming one.
    m_New_Product = true;
    Set_Save_Enabled(true);
    Clear_Card();
    // Without a card the delete and seasonal handlers return at once. m_Shown.Code is kept, so a
    // navigation command given now steps from the product shown before.
    m_Shown.Card.reset();
    m_txtFN->clear();
    m_txtSN->clear();
    m_chkSez->setChecked(false);
    m_txtFN->setEnabled(true);
    m_txtSN->setEnabled(true);
    // The grids stay off until the names are stored and the reloaded card has a code to keep rows
    // under.
    sgr_Enabed(false);
    m_txtFN->setFocus();
}

bool frmProdNew::Store_Names()
{
    if (!m_New_Product && !m_Shown.Card)
        return false;
    // The full name tells products apart in every list: it must be given; the short one may
    // be left empty.
    const Name_Check full = Check_Name(m_txtFN->text(), Full_Name_Field);
    Name_Check name = Check_Name(m_txtSN->text(), Short_Name_Field);
    // Blanks alone count as no short name: the empty check result drops any refusal, and an empty
    // name is stored.
    if (m_txtSN->text().trimmed().isEmpty())
        name = {};
    // The full name is checked first, and only the first refusal is shown, with the focus put on
    // its field.
    for (const auto& [check, box] : {std::pair(full, m_txtFN), std::pair(name, m_txtSN)}) {
        if (!check.Refusal.isEmpty()) {
            Msg_Box(check.Refusal, Msg_Buttons::OK, Msg_Icon::Exclamation, App_Title);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (!Second_Full_Name_Meant(full.Name))
        return false;
    if (m_New_Product) {
        // A failed store leaves the new product's names as typed, to be stored again.
        Store_New_Product(name.Name, full.Name);
        // Clears m_New_Product and shows the row the cursor stands on after the store.
        Show_Position(0);
        return true;
    }
    const qlonglong code = m_Shown.Card->Code;
    // After a failure the product is looked up again by its code; if it cannot be found, position
    // 1 is shown instead.
    try {
        Store_Product_Names(code, name.Name, full.Name);
    } catch (const clsError&) {
        // The card shows what is stored again.
        Show_Position(Go_To_Product(code) ? 0 : 1);
        // Passed on so that the caller's guard sees the failure. On closing, this is what keeps
        // the window open.
        throw;
    }
    Show_Position(0);
    return true;
}

// A product that keeps its full name passes without a search, so changing just the short name asks
// nothing, even where a namesake already exists.
bool frmProdNew::Second_Full_Name_Meant(const QString& full)
{
    // Two products of one full name cannot be told apart in the lists: stored only when meant.
    if (!m_New_Product && Same_Name(full, m_Shown.Card->Full_Name))
        return true;
    // The product's own code is passed along so that it is not taken for its own namesake; a new
    // product has no code yet and passes -1.
    const std::optional<qlonglong> other = Product_With_Full_Name(full, m_New_Product ? -1 : m_Shown.Card->Code);
    if (!other)
        return true;
    // Both values go into one arg call, which fills the places in a single pass. With two calls, a
    // "%2" inside a product name would be replaced as well.
    const QString question = QStringLiteral("Продукт «%1» уже есть в базе (код %2).\nЗаписать ещё один продукт с "
                                            "тем же полным наименованием?")
                                 .arg(full, QString::number(*other));
    if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title) == Msg_Answer::Yes)
        return true;
    m_txtFN->setFocus(Qt::OtherFocusReason);
    return false;
}

// Both sides are trimmed, so a space typed after "Лук" is no change. A new product with two blank
// fields counts as unchanged too, and closing then asks nothing.
bool frmProdNew::Names_Changed() const
{
    const QString full = m_txtFN->text().trimmed();
    const QString name = m_txtSN->text().trimmed();
    if (m_New_Product)
        return !full.isEmpty() || !name.isEmpty();
    return m_Shown.Card && (full != m_Shown.Card->Full_Name.trimmed() || name != m_Shown.Card->Name.trimmed());
}

bool frmProdNew::May_Leave()
{
    // A cell being typed into is stored as Enter would store it.
    m_Price->Commit_Edit();
    m_Nac->Commit_Edit();
    m_Meh->Commit_Edit();
    if (!Names_Changed())
        return true;
    // For an existing product the question uses the stored name, not the typed one, so the user
    // recognises it. Card can be dereferenced here: without a new product, Names_Changed is true
    // only when there is a card.
    QString product = m_New_Product ? m_txtFN->text().trimmed() : m_Shown.Card->Full_Name;
    if (product.isEmpty())
        product = m_New_Product ? m_txtSN->text().trimmed() : m_Shown.Card->Name;
    if (product.isEmpty())
        product = QStringLiteral("(без наименования)");
    const Msg_Answer answer = Msg_Box(QStringLiteral("Сохранить изменения в продукте «%1»?").arg(product),
                                      Msg_Buttons::Yes_No_Cancel, Msg_Icon::Question, Caption);
    if (answer == Msg_Answer::Cancel)
        return false;
    // A refused name or a "no" to the namesake question comes back as false, and the window stays
    // open for correction.
    if (answer == Msg_Answer::Yes)
        return Store_Names();
    // Not stored: the card shows the stored names again, and nothing more is asked.
    if (m_New_Product) {
        // With the flag down and no card, Names_Changed answers false from now on.
        m_New_Product = false;
        m_txtFN->clear();
        m_txtSN->clear();
    } else {
        m_txtFN->setText(m_Shown.Card->Full_Name);
        m_txtSN->setText(m_Shown.Card->Name);
    }
    return true;
}

void frmProdNew::closeEvent(QCloseEvent* event)
{
    // Starts as false, so an error inside May_Leave keeps the window open just as a cancelled
    // question does.
    bool leave = false;
    if (!Guarded(Module, "Form_QueryUnload", [&] { leave = May_Leave(); }) || !leave) {
        event->ignore();
        return;
    }
    clsChild_Window::closeEvent(event);
}

void frmProdNew::cmdDel_Click()
{
    if (!m_Shown.Card)
        return;
    // A copy, independent of whatever happens to m_Shown while the question is open.
    const clsProduct_Card card = *m_Shown.Card;
    if (Msg_Box(QStringLiteral("Удалить продукт - '") + card.Full_Name + QStringLiteral("' ?"), Msg_Buttons::Yes_No,
                Msg_Icon::Question, App_Title)
        != Msg_Answer::Yes)
        return;
    clsProduct_Cursor& cursor = Product_Cursor();
    // Searched by code, since another window may have moved the cursor away from the product on
    // the card.
    if (!cursor.Find(card.Code))
        throw clsError(Err::No_Current_Record, No_Product);
    const int p = cursor.Position();
    const int n = cursor.Count();
    // Where to stand afterwards, worked out before the row goes. Deleting row 5 leads to 4;
    // deleting row 1 of 3 leads to 1, where the next product has moved up; deleting the only row
    // gives 0, and the card comes up empty.
    const int then = p > 1 ? p - 1 : n > 1 ? 1 : 0;
    try {
        Delete_Product(card.Code);
        // A product made later may get the code again: it starts without these nutrients.
        Store_Product_Nutrients(card.Code, {});
    } catch (const clsError&) {
        Show_Position(0);
        throw;
    }
    if (then > 0)
        cursor.Move_To(then);
    Show_Position(0);
}

void frmProdNew::chkSez_Click()
{
    if (!m_Shown.Card)
        return;
    const bool seasonal = m_chkSez->isChecked();
    try {
        Store_Seasonal(m_Shown.Card->Code, seasonal);
    } catch (const clsError&) {
        // The tick already shows the new state when this handler runs, so a failed store has to
        // turn it back.
        m_chkSez->setChecked(m_Shown.Card->Seasonal);
        throw;
    }
    // Read again so that the card carries the new flag before the processing grid, whose variants
    // depend on it, is filled anew.
    m_Shown.Card = Current_Product();
    m_Meh->Show();
}

// ---- Window menu

void frmProdNew::cPMe_Click(int position)
{
    Guarded(Module, "cPMe_Click", [&] {
        // The menu runs the same methods as the buttons, so a change to a command reaches both.
        // Positions without a command end in the message below.
        switch (position) {
        case Item_List: cmdSpis_Click(); break;
        case Item_First:
        case Item_Back:
        case Item_Forw:
        case Item_End: Move_Command(Window_Item(position)); break;
        case Item_Add: cmdAdd_Click(); break;
        case Item_Del: cmdDel_Click(); break;
        case Item_Update: Store_Names(); break;
        default: Msg_Box(No_Action_Text, Msg_Buttons::OK, Msg_Icon::None, App_Title); break;
        }
    });
}

void frmProdNew::Show_Window_Menu(const QPoint& client_point) { m_cPMe->Show_At(client_point); }

bool frmProdNew::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid for key events only, so the event type has to be tested before this is
    // called.
    const auto key_of = [event] { return static_cast<QKeyEvent*>(event)->key(); };
    if (watched == Client()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The watched widget is the client area itself, so the event's position is already in
            // the coordinates the menu expects.
            Show_Window_Menu(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        return clsChild_Window::eventFilter(watched, event);
    }
    // Limited to buttons and check boxes; for other controls, such as the name fields, the Menu
    // key goes on to the base class.
    if (event->type() == QEvent::KeyRelease && key_of() == Qt::Key_Menu
        && (qobject_cast<QPushButton*>(watched) || qobject_cast<QCheckBox*>(watched))) {
        // A key event has no position, so the menu opens at the mouse pointer, converted from
        // screen to client coordinates.
        Show_Window_Menu(Client()->mapFromGlobal(QCursor::pos()));
        return true;
    }
    return clsChild_Window::eventFilter(watched, event);
}
