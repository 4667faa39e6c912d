#include "products/frm_prod_new.h"

#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "data/product_cursor.h"
#include "model/error.h"
#include "model/messages.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "products/delivery_dialog.h"
#include "products/key_filters.h"
#include "products/product_picker.h"
#include "settings/helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QScopedValueRollback>
#include <QTimer>

const QString frmProdNew::Caption = QStringLiteral("Продукты");

namespace {

constexpr const char* Module = "frmProdNew";
const QString No_Product = QStringLiteral("Продукт не обнаружен");
const QString No_Action = QStringLiteral("Для данной функции нет ассоциаций");
const QString Processing_Title = QStringLiteral("Механическая обработка");
const QString No_Price_Note = QStringLiteral("Нет цены: блюда с этим продуктом оцениваются в 0");

using Align = clsGrid_Adapter::Align;

QString Text_Of(qlonglong number) { return QString::number(number); }

}

frmProdNew::frmProdNew(QWidget* parent) : clsChild_Window(Caption, Module, {9885, 6555}, parent)
{
    Build_Controls();
    Connect_Handlers();
    Collect_Access_Keys();
    Restore_Geometry();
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
    m_lblNoPrice = Make_Label(c, "lblNoPrice", No_Price_Note, nullptr, No_Price_Note);
    m_lblNoPrice->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_lblNoPrice->hide();
    m_sgrPrice = Make_Grid(c, "sgrPrice");
    const QString meh_tip = QStringLiteral("список вариантов потерь при механической обработке продукта");
    m_lblMeh = Make_Label(c, "lblMeh", QStringLiteral("&Мех. обработка"), nullptr, meh_tip);
    m_sgrMeh = Make_Grid(c, "sgrMeh", meh_tip);
    const QString nac_tip = QStringLiteral("список правил наценки для разных мест реализации");
    m_lblNac = Make_Label(c, "lblNac", QStringLiteral("Правила &наценки"), nullptr, nac_tip);
    m_sgrNac = Make_Grid(c, "sgrNac", nac_tip);
    m_lblCodeActProd = Make_Label(c, "lblCodeActProd", QString(), nullptr, QStringLiteral("Код текущего продукта"));
    m_lblCodeActProd->hide();

    m_lblFN->setBuddy(m_txtFN);
    m_lblSN->setBuddy(m_txtSN);
    m_lblPrice->setBuddy(m_sgrPrice);
    m_lblMeh->setBuddy(m_sgrMeh);
    m_lblNac->setBuddy(m_sgrNac);

    m_Price = new clsGrid_Adapter(m_sgrPrice);
    m_Meh = new clsGrid_Adapter(m_sgrMeh);
    m_Nac = new clsGrid_Adapter(m_sgrNac);
    m_txtEditPrice = Make_Editor<QLineEdit>(m_sgrPrice, "txtEditPrice");
    m_cboEDI = Make_Editor<QComboBox>(m_sgrPrice, "cboEDI");
    m_txtEdit = Make_Editor<QLineEdit>(m_sgrNac, "txtEdit");
    m_cboEdit = Make_Editor<QComboBox>(m_sgrNac, "cboEdit");
    m_txtEdit2 = Make_Editor<QLineEdit>(m_sgrMeh, "txtEdit2");
    Allow_Only(m_txtEditPrice, Unsigned_Number_Keys);
    Allow_Only(m_txtEdit, Signed_Number_Keys);

    // The design places; the layout rules size the fields and the grids on every resize.
    Place(m_cmdSpis, 120, 120, 360, 375);
    Place(m_cmdFirst, 480, 120, 360, 375);
    Place(m_cmdBack, 840, 120, 360, 375);
    Place(m_cmdForw, 1200, 120, 360, 375);
    Place(m_cmdEnd, 1560, 120, 360, 375);
    Place(m_cmdAdd, 2040, 120, 360, 375);
    Place(m_cmdDel, 2400, 120, 360, 375);
    Place(m_cmdUpdate, 2880, 120, 360, 375);
    Place(m_lblFN, 120, 600);
    Place(m_txtFN, 120, 840, 2415, 285);
    Place(m_lblSN, 2640, 600);
    Place(m_txtSN, 2640, 840, 2415, 285);
    Place(m_chkSez, 3600, 1200);
    Place(m_lblPrice, 120, 1200);
    Place(m_lblNoPrice, 720, 1200);
    Place(m_sgrPrice, 120, 1440, 3375, 1080);
    Place(m_lblMeh, 3600, 1560);
    Place(m_sgrMeh, 3600, 1800, 1695, 2055);
    Place(m_lblNac, 120, 2520);
    Place(m_sgrNac, 120, 2760, 3375, 1080);
    for (QWidget* w : {static_cast<QWidget*>(m_lblFN), static_cast<QWidget*>(m_lblSN), static_cast<QWidget*>(m_chkSez),
                       static_cast<QWidget*>(m_lblPrice), static_cast<QWidget*>(m_lblMeh), static_cast<QWidget*>(m_lblNac)})
        w->adjustSize();
    m_lblNoPrice->adjustSize();

    QWidget* order[] = {m_cmdSpis, m_cmdFirst, m_cmdBack, m_cmdForw, m_cmdEnd, m_cmdAdd, m_cmdDel, m_cmdUpdate,
                        m_txtFN,   m_txtSN,    m_chkSez,  m_sgrPrice, m_sgrMeh, m_sgrNac};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    m_cPMeh = new clsPopup_Menu(m_sgrMeh);
    m_cPPrice = new clsPopup_Menu(m_sgrPrice);
    m_cPNac = new clsPopup_Menu(m_sgrNac);
    m_cPMe = new clsPopup_Menu(c);

    for (QLineEdit* box : {m_txtFN, m_txtSN, m_txtEdit, m_txtEdit2, m_txtEditPrice})
        box->installEventFilter(this);
    for (QComboBox* list : {m_cboEDI, m_cboEdit})
        list->installEventFilter(this);
    c->installEventFilter(this);
}

void frmProdNew::Connect_Handlers()
{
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
    command(m_cmdUpdate, "cmdUpdate_Click", [this] { cmdUpdate_Click(); });
    connect(m_chkSez, &QCheckBox::clicked, this, [this] { Guarded(Module, "chkSez_Click", [this] { chkSez_Click(); }); });
    connect(m_txtFN, &QLineEdit::textEdited, this, [this] { Names_Edited(); });
    connect(m_txtSN, &QLineEdit::textEdited, this, [this] { Names_Edited(); });

    connect(m_cPMe, &clsPopup_Menu::Item_Chosen, this, [this](int n) { cPMe_Click(n); });
    connect(m_cPMeh, &clsPopup_Menu::Item_Chosen, this, [this](int n) { cPMeh_Click(n); });
    connect(m_cPNac, &clsPopup_Menu::Item_Chosen, this, [this](int n) { cPNac_Click(n); });
    connect(m_cPPrice, &clsPopup_Menu::Item_Chosen, this, [this](int n) { cPPrice_Click(n); });

    // Prices.
    connect(m_Price, &clsGrid_Adapter::Focus_Received, this, [this] { Grid_Focus(m_Price); });
    connect(m_Price, &clsGrid_Adapter::Edit_Requested, this, [this](int row, int column, int, bool& cancel) {
        cancel = true;
        Guarded(Module, "sgrPrice_RequestEdit", [&] { Price_Edit_Requested(row, column, cancel); });
    });
    connect(m_Price, &clsGrid_Adapter::Edit_Committed, this, [this](int row, int column) {
        Guarded(Module, "Rec_Postav", [&] { Price_Edit_Committed(row, column); });
    });
    connect(m_Price, &clsGrid_Adapter::Editor_To_Hide, this, [this] { Hide_Editors(); });
    connect(m_Price, &clsGrid_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Menu)
            Show_Grid_Menu(m_cPPrice, m_Price, QPoint(0, 0));
    });
    connect(m_Price, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton)
            Show_Grid_Menu(m_cPPrice, m_Price, at);
    });

    // Markup rules.
    connect(m_Nac, &clsGrid_Adapter::Focus_Received, this, [this] { Grid_Focus(m_Nac); });
    connect(m_Nac, &clsGrid_Adapter::Column_Order_Changed, this, [this] {
        Guarded(Module, "sgrNac_ColumnOrderChanged", [this] { Save_Column_Order(*m_Nac, Caption, QStringLiteral("sgrNac")); });
    });
    connect(m_Nac, &clsGrid_Adapter::Edit_Requested, this, [this](int row, int column, int, bool& cancel) {
        cancel = true;
        Guarded(Module, "sgrNac_RequestEdit", [&] { Nac_Edit_Requested(row, column, cancel); });
    });
    connect(m_Nac, &clsGrid_Adapter::Edit_Committed, this, [this](int row, int column) {
        Guarded(Module, "Nac_Name_Rec", [&] { Nac_Edit_Committed(row, column); });
    });
    connect(m_Nac, &clsGrid_Adapter::Editor_To_Hide, this, [this] { Hide_Editors(); });
    connect(m_Nac, &clsGrid_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            Guarded(Module, "Nac_Del", [this] { Nac_Del(); });
        else if (key == Qt::Key_Menu)
            Show_Grid_Menu(m_cPNac, m_Nac, QPoint(0, 0));
    });
    connect(m_Nac, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton)
            Show_Grid_Menu(m_cPNac, m_Nac, at);
    });

    // Processing.
    connect(m_Meh, &clsGrid_Adapter::Focus_Received, this, [this] { Grid_Focus(m_Meh); });
    connect(m_Meh, &clsGrid_Adapter::Edit_Requested, this, [this](int row, int column, int, bool& cancel) {
        cancel = true;
        Guarded(Module, "sgrMeh_RequestEdit", [&] { Meh_Edit_Requested(row, column, cancel); });
    });
    connect(m_Meh, &clsGrid_Adapter::Edit_Committed, this, [this](int row, int column) {
        Guarded(Module, "sgrMeh_EndEdit", [&] { Meh_Edit_Committed(row, column); });
    });
    connect(m_Meh, &clsGrid_Adapter::Editor_To_Hide, this, [this] { Hide_Editors(); });
    connect(m_Meh, &clsGrid_Adapter::Key_Down, this, [this](int key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_Meh_Rows.Kind != Processing_Kind::Months)
            Guarded(Module, "Del_Meh_Obr", [this] { Del_Meh_Obr(); });
        else if (key == Qt::Key_Menu)
            Show_Grid_Menu(m_cPMeh, m_Meh, QPoint(0, 0));
    });
    connect(m_Meh, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton)
            Show_Grid_Menu(m_cPMeh, m_Meh, at);
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { Focus_Changed(old, now); });
    // The settings window changes them while this window is open: they apply once it is back.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
        if ((now & Qt::WindowActive) && !(old & Qt::WindowActive))
            Guarded(Module, "Form_Activate", [this] { Read_Settings(); });
    });
}

// ---- Opening

void frmProdNew::Form_Load()
{
    Guarded(Module, "Form_Load", [] {
        clsProduct_Cursor& cursor = Product_Cursor();
        cursor.Activate();
        // On the first product without counting them: a count reads every product's key.
        if (cursor.Position() > 0 || cursor.Count() > 0)
            cursor.Move_First();
    });
    m_Price->Set_Editable(true);
    Guarded(Module, "Load_Menu_Meh", [this] { Load_Menu_Meh(); });
    Guarded(Module, "Load_Menu_Price", [this] { Load_Menu_Price(); });
    Guarded(Module, "Load_Menu_Nac", [this] { Load_Menu_Nac(); });
    Guarded(Module, "Load_Menu_Form", [this] { Load_Menu_Form(); });
    Guarded(Module, "Form_SGR", [this] { Form_SGR(); });
    Show_Position(0);
}

namespace {

QList<clsStored_Column> Price_Columns()
{
    return {
        {QStringLiteral("pro01"), QStringLiteral("Поставщик"), Align::Left, QStringLiteral("col1"), 200, true,
         QStringLiteral("ООО \"Мясокомбинат Заречный\"")},
        {QStringLiteral("kol01"), QStringLiteral("Количество"), Align::Right, QStringLiteral("col2"), 50, true, QStringLiteral("00000,0")},
        {QStringLiteral("prc01"), QStringLiteral("Цена за 1 ед."), Align::Right, QStringLiteral("col3"), 50, true, QStringLiteral("000000,00")},
        {QStringLiteral("nac01"), QStringLiteral("Наценка, %"), Align::Right, QStringLiteral("col4"), 50, true, QStringLiteral("000,00")},
        {QStringLiteral("dat01"), QStringLiteral("Дата поступления"), Align::Left, QStringLiteral("col5"), 50, true, QStringLiteral("00.00.0000")},
        {QStringLiteral("kod01"), QStringLiteral("Код продукта"), Align::Right, QStringLiteral("col6"), 50, false},
        {QStringLiteral("idd01"), QStringLiteral("Код строки"), Align::Right, QStringLiteral("col7"), 50, false},
        {QStringLiteral("edi01"), QStringLiteral("Ед.изм."), Align::Left, QStringLiteral("col8"), 50, true, QStringLiteral("упак.")},
    };
}

QList<clsStored_Column> Meh_Columns(Loss_Mode header)
{
    return {
        {QStringLiteral("nam01"), QStringLiteral("Обработка"), Align::Left, QStringLiteral("pcl1"), 150, true, QStringLiteral("сентябрь")},
        {QStringLiteral("pot01"), Loss_Header(header), Align::Right, QStringLiteral("pcl2"), 50, true, QStringLiteral("000,00")},
    };
}

QList<clsStored_Column> Nac_Columns()
{
    return {
        {QStringLiteral("nam01"), QStringLiteral("Место реализации"), Align::Left, QStringLiteral("ncl1"), 150, true,
         QStringLiteral("Столовая №1 (корпус 2)")},
        {QStringLiteral("nac01"), QStringLiteral("Наценка, %"), Align::Right, QStringLiteral("ncl2"), 50, true, QStringLiteral("-000,00")},
        {QStringLiteral("prc01"), QStringLiteral("Цена"), Align::Right, QStringLiteral("ncl3"), 50, true, QStringLiteral("000000,00")},
    };
}

}

void frmProdNew::Form_SGR()
{
    Read_Settings();
    m_Header_Mode = m_Loss_Mode;
    const struct
    {
        clsGrid_Adapter* Grid;
        QList<clsStored_Column> Columns;
        const char* Width_Prefix;
    } grids[] = {{m_Price, Price_Columns(), "col"}, {m_Meh, Meh_Columns(m_Header_Mode), "pcl"}, {m_Nac, Nac_Columns(), "ncl"}};
    for (const auto& g : grids) {
        g.Grid->Set_Editable(true);
        for (const clsStored_Column& column : g.Columns)
            Add_Stored_Column(*g.Grid, Caption, column);
        Keep_Column_Widths(*g.Grid, Caption, QString::fromLatin1(g.Width_Prefix));
    }
}

void frmProdNew::Load_Menu_Meh()
{
    m_cPMeh->Clear_Items();
    m_cPMeh->Add_Item(QStringLiteral("&Добавить"), QStringLiteral("Добавление механической обработки"));
    m_cPMeh->Add_Item(QStringLiteral("&Удалить"), QStringLiteral("Удаление механической обработки"));
    m_cPMeh->Add_Item(QStringLiteral("&По-умолчанию"), QStringLiteral("Установка механической обработки по-умолчанию"));
    m_cPMeh->Apply_Look_Settings(Caption);
}

void frmProdNew::Load_Menu_Price()
{
    m_cPPrice->Clear_Items();
    m_cPPrice->Add_Item(QStringLiteral("&Добавить поставку"), QStringLiteral("Записать новую поставку продукта"));
    m_cPPrice->Add_Item(QStringLiteral("&Удалить поставку"), QStringLiteral("Удалить выделенную поставку"));
    m_cPPrice->Apply_Look_Settings(Caption);
}

void frmProdNew::Load_Menu_Nac()
{
    m_cPNac->Clear_Items();
    m_cPNac->Add_Item(QStringLiteral("&Добавить"));
    m_cPNac->Add_Item(QStringLiteral("&Удалить"));
    m_cPNac->Apply_Look_Settings(Caption);
}

void frmProdNew::Load_Menu_Form()
{
    m_cPMe->Clear_Items();
    for (const char* caption : {"&Список", "В &начало", "&Предыдущий", "С&ледующий", "В &конец", "-", "&Добавить...",
                                "&Удалить", "-", "&Запомнить"})
        m_cPMe->Add_Item(QString::fromUtf8(caption));
    m_cPMe->Apply_Look_Settings(Caption);
}

void frmProdNew::Read_Settings()
{
    m_Loss_Mode = Loss_Display_Mode();
    m_Global_Nac = Get_Global_Nac();
    m_Locale = Price_Locale();
}

// ---- The card

qlonglong frmProdNew::Show_Kod_Act_Prod() const
{
    bool ok = false;
    const qlonglong code = m_lblCodeActProd->text().toLongLong(&ok);
    return ok ? code : -1;
}

void frmProdNew::Anchor_Cursor()
{
    const qlonglong shown = Show_Kod_Act_Prod();
    clsProduct_Cursor& cursor = Product_Cursor();
    if (shown >= 0 && cursor.Code() != shown && !cursor.Find(shown))
        cursor.Move_First();
}

void frmProdNew::Clear_Card()
{
    Cancel_Edits();
    m_Price->Clear_Rows();
    m_Nac->Clear_Rows();
    m_Rule_Sale_Points.clear();
    m_Meh->Clear_Rows();
    m_lblNoPrice->hide();
}

void frmProdNew::Show_Act_Prod()
{
    Clear_Card();
    m_Card.reset();
    m_Meh_Rows = {};
    m_Card = Current_Product();
    if (!m_Card) {
        m_txtFN->clear();
        m_txtSN->clear();
        m_lblCodeActProd->clear();
        m_chkSez->setChecked(false);
        Msg_Box(No_Product, Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    Set_Save_Enabled(false);
    // Filling the fields is no typing: textEdited stays silent.
    m_txtFN->setText(m_Card->Full_Name);
    m_txtSN->setText(m_Card->Name);
    m_txtFN->setCursorPosition(0);
    m_txtSN->setCursorPosition(0);
    m_chkSez->setChecked(m_Card->Seasonal);
    m_lblCodeActProd->setText(Text_Of(m_Card->Code));
    Show_Meh();
    Show_Price(m_Card->Code);
}

void frmProdNew::sgr_Enabed(bool enabled)
{
    for (clsGrid_Adapter* grid : {m_Price, m_Meh, m_Nac})
        grid->Set_Enabled(enabled);
    m_chkSez->setEnabled(enabled);
}

void frmProdNew::Button()
{
    clsProduct_Cursor& cursor = Product_Cursor();
    const int p = cursor.Position();
    // Without a product there is nothing to move to, delete, change or store.
    const bool product = p > 0 && m_Card;
    sgr_Enabed(product);
    m_txtFN->setEnabled(product);
    m_txtSN->setEnabled(product);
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
    Set_Save_Enabled(false);
    m_cmdDel->setEnabled(product);
    m_cPMe->Enable_Item(Item_Del, product);
}

void frmProdNew::Set_Save_Enabled(bool enabled)
{
    m_cmdUpdate->setEnabled(enabled);
    m_cPMe->Enable_Item(Item_Update, enabled);
}

void frmProdNew::Names_Edited()
{
    if (m_New_Product || m_Card)
        Set_Save_Enabled(true);
}

void frmProdNew::Leave_New_Product_Mode()
{
    m_New_Product = false;
}

void frmProdNew::Show_Position(int position)
{
    Leave_New_Product_Mode();
    if (position > 0)
        Product_Cursor().Move_To(position);
    Guarded(Module, "Show_Act_Prod", [this] { Show_Act_Prod(); });
    Guarded(Module, "Button", [this] { Button(); });
}

void frmProdNew::Move_Command(Window_Item item)
{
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
    if (m_Picker)
        m_Picker->close();
    m_Picker = new clsProduct_Picker(this);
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
    m_New_Product = true;
    Set_Save_Enabled(true);
    Clear_Card();
    m_Card.reset();
    m_Meh_Rows = {};
    m_txtFN->clear();
    m_txtSN->clear();
    m_chkSez->setChecked(false);
    m_txtFN->setEnabled(true);
    m_txtSN->setEnabled(true);
    sgr_Enabed(false);
    m_txtFN->setFocus();
}

void frmProdNew::cmdUpdate_Click()
{
    if (m_New_Product) {
        // A failed store leaves the new product's names as typed, to be stored again.
        Store_New_Product(m_txtSN->text(), m_txtFN->text());
        Show_Position(0);
        return;
    }
    if (!m_Card)
        return;
    try {
        Store_Product_Names(m_Card->Code, m_txtSN->text(), m_txtFN->text());
    } catch (const clsError&) {
        // The card shows what is stored again.
        Show_Position(Go_To_Product(m_Card->Code) ? 0 : 1);
        throw;
    }
    Show_Position(0);
}

void frmProdNew::cmdDel_Click()
{
    if (!m_Card)
        return;
    const clsProduct_Card card = *m_Card;
    if (Msg_Box(QStringLiteral("Удалить продукт - '") + card.Full_Name + QStringLiteral("' ?"), Msg_Buttons::Yes_No,
                Msg_Icon::Question, App_Title)
        != Msg_Answer::Yes)
        return;
    clsProduct_Cursor& cursor = Product_Cursor();
    if (!cursor.Find(card.Code))
        throw clsError(Err::No_Current_Record, No_Product);
    const int p = cursor.Position();
    const int n = cursor.Count();
    const int then = p > 1 ? p - 1 : n > 1 ? 1 : 0;
    try {
        Delete_Product(card.Code);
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
    if (!m_Card)
        return;
    const bool seasonal = m_chkSez->isChecked();
    try {
        Store_Seasonal(m_Card->Code, seasonal);
    } catch (const clsError&) {
        m_chkSez->setChecked(m_Card->Seasonal);
        throw;
    }
    m_Card = Current_Product();
    Show_Meh();
}

void frmProdNew::cPMe_Click(int position)
{
    Guarded(Module, "cPMe_Click", [&] {
        switch (position) {
        case Item_List: cmdSpis_Click(); break;
        case Item_First:
        case Item_Back:
        case Item_Forw:
        case Item_End: Move_Command(Window_Item(position)); break;
        case Item_Add: cmdAdd_Click(); break;
        case Item_Del: cmdDel_Click(); break;
        case Item_Update: cmdUpdate_Click(); break;
        default: Msg_Box(No_Action, Msg_Buttons::OK, Msg_Icon::None, App_Title); break;
        }
    });
}

void frmProdNew::Show_Window_Menu(const QPoint& client_point) { m_cPMe->Show_At(client_point); }

// ---- Prices

void frmProdNew::Show_Price(qlonglong code)
{
    if (m_Price->In_Edit())
        m_Price->Cancel_Edit();
    clsProduct_Rows rows = Read_Product_Rows(code);
    m_Prices = std::move(rows.Prices);
    m_Price->Clear_Rows();
    // Without a price (no price row, or the newest delivery's price empty) the product's lines
    // cost 0; a row of a supplier or a unit that is gone is not listed, but it prices the
    // product all the same.
    m_lblNoPrice->setVisible(!Purchase_Price());
    int listed = 0;
    for (const clsPrice_Row& r : std::as_const(m_Prices))
        listed += r.Listed ? 1 : 0;
    m_Price->Set_Redraw(false);
    m_sgrPrice->setRowCount(listed);
    int row = 0;
    for (const clsPrice_Row& r : std::as_const(m_Prices)) {
        if (!r.Listed)
            continue;
        ++row;
        m_Price->Set_Cell_Text(row, Col_Supplier, r.Supplier);
        m_Price->Set_Cell_Text(row, Col_Kol, Stored_Text(r.Kol, m_Locale));
        m_Price->Set_Cell_Text(row, Col_Price, Figure_Text(r.Price, m_Locale));
        m_Price->Set_Cell_Text(row, Col_Nac, Figure_Text(r.Nac, m_Locale));
        m_Price->Set_Cell_Text(row, Col_Date, Stored_Text(r.Date, m_Locale));
        m_Price->Set_Cell_Text(row, Col_Supplier_ID, Text_Of(r.Supplier_ID));
        m_Price->Set_Cell_Text(row, Col_Row_ID, Text_Of(r.ID));
        m_Price->Set_Cell_Text(row, Col_Unit, r.Unit);
    }
    m_Price->Set_Redraw(true);
    if (listed > 0)
        m_Price->Select_Cell(1, 1);
    Show_Rules(rows.Rules);
}

std::optional<double> frmProdNew::Purchase_Price()
{
    // The delivery the menu's costing takes, of whichever supplier, on the rows read with the
    // grid (listed or not: a row of a deleted supplier prices the product all the same).
    QList<clsDelivery_Row> deliveries;
    deliveries.reserve(m_Prices.size());
    for (const clsPrice_Row& r : std::as_const(m_Prices))
        deliveries.append({r.Price, r.Nac, r.Date, r.ID});
    return ::Purchase_Price(deliveries, m_Global_Nac);
}

void frmProdNew::Place_Editor(clsGrid_Adapter* grid, QWidget* editor, int row, int column, bool wider)
{
    QRect cell = grid->Cell_Rect(row, column);
    if (wider)
        cell.setWidth(cell.width() + Twips_To_Pixels(10));
    editor->setGeometry(cell);
    editor->raise();
    editor->show();
    editor->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->selectAll();
}

void frmProdNew::Price_Edit_Requested(int row, int column, bool& cancel)
{
    if (column == Col_Price || column == Col_Nac) {
        m_txtEditPrice->setText(m_Price->Cell_Text(row, column));
        Place_Editor(m_Price, m_txtEditPrice, row, column, false);
        cancel = false;
    } else if (column == Col_Unit) {
        m_cboEDI->clear();
        const QString current = m_Price->Cell_Text(row, column);
        int chosen = -1;
        for (const clsNamed_Row& unit : Read_Units()) {
            m_cboEDI->addItem(unit.Name, unit.ID);
            if (unit.Name == current)
                chosen = m_cboEDI->count() - 1;
        }
        m_cboEDI->setCurrentIndex(chosen);
        Place_Editor(m_Price, m_cboEDI, row, column, true);
        cancel = false;
    }
}

void frmProdNew::Price_Edit_Committed(int row, int column)
{
    const QScopedValueRollback committing(m_Committing, true);
    if (column == Col_Price || column == Col_Nac)
        m_Price->Set_Cell_Text(row, column, m_txtEditPrice->text());
    else if (column == Col_Unit)
        m_Price->Set_Cell_Text(row, column, m_cboEDI->currentText());
    else
        return;
    try {
        if (!Rec_Postav(column)) {
            Show_Price(Show_Kod_Act_Prod());
            m_Price->Select_Cell(row, column);
            return;
        }
    } catch (const clsError&) {
        // The grid shows what is stored again.
        const int selected_column = m_Price->Selected_Column();
        Show_Price(Show_Kod_Act_Prod());
        m_Price->Select_Cell(row, selected_column);
        throw;
    }
    // The sale prices follow the new purchase price; the cell keeps the text as typed.
    m_Prices = Read_Price_Rows(Show_Kod_Act_Prod());
    Show_Nac(Show_Kod_Act_Prod());
}

bool frmProdNew::Rec_Postav(int column)
{
    // Only the column edited is stored: the others show figures rounded to two decimals.
    const int r = m_Price->Selected_Row();
    const qlonglong id = m_Price->Cell_Text(r, Col_Row_ID).toLongLong();
    clsPrice_Change change;
    if (column == Col_Unit) {
        bool known = false;
        const qlonglong unit = m_cboEDI->currentData().toLongLong(&known);
        if (!known)
            throw clsError(0, QStringLiteral("Ошибка поиска ключа системы коэффициентов"));
        change.Unit = unit;
    } else if (column == Col_Price) {
        change.Price = Typed_Number(m_Price->Cell_Text(r, Col_Price));
        // A delivery without a price would leave the product without one, silently.
        if (!change.Price) {
            Msg_Box(QStringLiteral("Укажите цену за единицу"), Msg_Buttons::OK, Msg_Icon::Exclamation, App_Title);
            return false;
        }
    } else {
        change.Nac = Typed_Number(m_Price->Cell_Text(r, Col_Nac)).value_or(0);
    }
    Store_Price_Row(id, change);
    return true;
}

void frmProdNew::cPPrice_Click(int position)
{
    Guarded(Module, "cPPrice_Click", [&] {
        switch (position) {
        case Delivery_Add: Add_Delivery(); break;
        case Delivery_Del: Delete_Delivery(); break;
        default: Msg_Box(No_Action, Msg_Buttons::OK, Msg_Icon::None, App_Title); break;
        }
    });
}

void frmProdNew::Add_Delivery()
{
    const qlonglong code = Show_Kod_Act_Prod();
    if (!m_Card || code < 0)
        return;
    const QList<clsNamed_Row> suppliers = Read_Suppliers();
    const QList<clsNamed_Row> units = Read_Units();
    if (suppliers.isEmpty()) {
        Msg_Box(QStringLiteral("Нет поставщиков\nПеред записью поставки необходимо их добавить"), Msg_Buttons::OK,
                Msg_Icon::Exclamation, clsDelivery_Dialog::Title);
        return;
    }
    if (units.isEmpty()) {
        Msg_Box(QStringLiteral("Нет единиц измерения\nПеред записью поставки необходимо их добавить"), Msg_Buttons::OK,
                Msg_Icon::Exclamation, clsDelivery_Dialog::Title);
        return;
    }
    const auto store = [this, code](const clsDelivery& delivery) {
        bool stored = false;
        Guarded(Module, "Add_Delivery", [&] {
            const qlonglong id = ::Add_Delivery(delivery);
            stored = true;
            Show_Price(code);
            for (int row = 1; row <= m_Price->Row_Count(); ++row)
                if (m_Price->Cell_Text(row, Col_Row_ID) == Text_Of(id))
                    m_Price->Select_Cell(row, Col_Supplier);
        });
        return stored;
    };
    m_Delivery = new clsDelivery_Dialog(code, suppliers, units, store, this);
    m_Delivery->setAttribute(Qt::WA_DeleteOnClose);
    m_Delivery->open();
}

void frmProdNew::Delete_Delivery()
{
    const int row = m_Price->Selected_Row();
    if (row < 1)
        return;
    if (Msg_Box(QStringLiteral("Удалить поставку поставщика '") + m_Price->Cell_Text(row, Col_Supplier)
                    + QStringLiteral("' от ") + m_Price->Cell_Text(row, Col_Date) + QStringLiteral(" ?"),
                Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title)
        != Msg_Answer::Yes)
        return;
    const qlonglong code = Show_Kod_Act_Prod();
    try {
        ::Delete_Delivery(m_Price->Cell_Text(row, Col_Row_ID).toLongLong());
    } catch (const clsError&) {
        Show_Price(code);
        throw;
    }
    Show_Price(code);
}

// ---- Markup rules

void frmProdNew::Show_Nac(qlonglong code) { Show_Rules(Read_Markup_Rules(code)); }

void frmProdNew::Show_Rules(const QList<clsMarkup_Rule>& rules)
{
    const std::optional<double> b = Purchase_Price();
    const int row = m_Nac->Selected_Row();
    const int column = m_Nac->Selected_Column();
    m_Nac->Clear_Rows();
    m_Rule_Sale_Points.clear();
    if (rules.isEmpty())
        return;
    m_sgrNac->setRowCount(int(rules.size()));
    for (int r = 1; r <= rules.size(); ++r) {
        const clsMarkup_Rule& rule = rules[r - 1];
        m_Rule_Sale_Points.append(rule.Sale_Point);
        m_Nac->Set_Cell_Text(r, Col_Sale_Point, rule.Sale_Point_Name);
        m_Nac->Set_Cell_Text(r, Col_Markup, Figure_Text(rule.Nac, m_Locale));
        m_Nac->Set_Cell_Text(r, Col_Sale_Price, b ? Figure_Text(Rule_Sale_Price(*b, rule.Nac), m_Locale) : QString());
    }
    if (row >= 1 && column >= 1 && m_Nac->Row_Count() >= row)
        m_Nac->Select_Cell(row, column);
}

void frmProdNew::Nac_Add()
{
    if (m_Nac->Row_Count() >= Read_Sale_Points().size()) {
        Msg_Box(QStringLiteral("Все точки реализации уже использованы"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    const int row = m_Nac->Add_Row();
    m_Rule_Sale_Points.append(-1);
    m_Nac->Select_Cell(row, Col_Sale_Point);
}

void frmProdNew::Nac_Del()
{
    const int row = m_Nac->Selected_Row();
    if (m_Nac->Row_Count() == 0 || row < 1)
        return;
    const qlonglong code = Show_Kod_Act_Prod();
    const qlonglong sale_point = Rule_Sale_Point(row);
    if (sale_point < 0) {
        // A row whose sale point is not chosen yet holds nothing stored.
        m_Nac->Remove_Row(row);
        m_Rule_Sale_Points.removeAt(row - 1);
        return;
    }
    if (!Sale_Point_Name(sale_point))
        return;
    Delete_Markup_Rule(code, sale_point);
    Show_Nac(code);
}

void frmProdNew::cPNac_Click(int position)
{
    Guarded(Module, "cPNac_Click", [&] {
        switch (position) {
        case Nac_Add_Item: Nac_Add(); break;
        case Nac_Del_Item: {
            const int row = m_Nac->Selected_Row();
            if (row < 1)
                break;
            if (Msg_Box(QStringLiteral("Удалить правило реализации для '") + m_Nac->Cell_Text(row, Col_Sale_Point)
                            + QStringLiteral("' ?"),
                        Msg_Buttons::Yes_No, Msg_Icon::Question, App_Title)
                == Msg_Answer::Yes)
                Nac_Del();
            break;
        }
        default: Msg_Box(No_Action, Msg_Buttons::OK, Msg_Icon::None, App_Title); break;
        }
    });
}

void frmProdNew::Nac_Edit_Requested(int row, int column, bool& cancel)
{
    const qlonglong code = Show_Kod_Act_Prod();
    if (column == Col_Sale_Point) {
        const QList<clsNamed_Row> free = Free_Sale_Points(code);
        if (free.isEmpty())
            return;
        m_cboEdit->clear();
        m_Sale_Point_IDs.clear();
        for (const clsNamed_Row& point : free) {
            m_cboEdit->addItem(point.Name);
            m_Sale_Point_IDs.append(point.ID);
        }
        const qlonglong current = Rule_Sale_Point(row);
        m_cboEdit->setCurrentIndex(-1);
        const std::optional<QString> name = current < 0 ? std::nullopt : Sale_Point_Name(current);
        if (name) {
            m_cboEdit->addItem(*name);
            m_Sale_Point_IDs.append(current);
            m_cboEdit->setCurrentIndex(m_cboEdit->count() - 1);
            m_Current_Sale_Point = current;
        } else {
            if (current >= 0)
                Msg_Box(QStringLiteral("Не обнаружена текущая точка реализации"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
            m_Current_Sale_Point = -1;
        }
        Place_Editor(m_Nac, m_cboEdit, row, column, true);
        cancel = false;
    } else if (column == Col_Markup || column == Col_Sale_Price) {
        m_txtEdit->setText(m_Nac->Cell_Text(row, column));
        Place_Editor(m_Nac, m_txtEdit, row, column, false);
        cancel = false;
    }
}

void frmProdNew::Nac_Edit_Committed(int row, int column)
{
    const QScopedValueRollback committing(m_Committing, true);
    const qlonglong code = Show_Kod_Act_Prod();
    if (column == Col_Sale_Point) {
        m_Nac->Set_Cell_Text(row, column, m_cboEdit->currentText());
        Nac_Name_Rec(std::nullopt);
        return;
    }
    if (column != Col_Markup && column != Col_Sale_Price)
        return;
    m_Nac->Set_Cell_Text(row, column, m_txtEdit->text());
    std::optional<double> typed;
    try {
        typed = Typed_Number(m_txtEdit->text());
    } catch (const clsError&) {
        Show_Nac(code);
        throw;
    }
    if (column == Col_Sale_Price) {
        const std::optional<double> b = Purchase_Price();
        if (!b || *b == 0) {
            Msg_Box(QStringLiteral("У этого продукта не определена входящая цена!"), Msg_Buttons::OK,
                    Msg_Icon::Exclamation, App_Title);
            Show_Nac(code);
            return;
        }
        if (!typed) {
            Show_Nac(code);
            return;
        }
        typed = Markup_For_Sale_Price(*typed, *b);
    }
    const qlonglong sale_point = Rule_Sale_Point(row);
    if (sale_point < 0 || !Sale_Point_Name(sale_point)) {
        Msg_Box(QStringLiteral("Ошибка определения точки реализации"), Msg_Buttons::OK, Msg_Icon::None, App_Title);
        return;
    }
    m_Current_Sale_Point = sale_point;
    Nac_Name_Rec(typed.value_or(0));
}

void frmProdNew::Nac_Name_Rec(std::optional<double> markup)
{
    const qlonglong code = Show_Kod_Act_Prod();
    std::optional<qlonglong> to;
    if (!markup) {
        const int chosen = m_cboEdit->currentIndex();
        if (chosen < 0 || chosen >= m_Sale_Point_IDs.size())
            return;
        to = m_Sale_Point_IDs[chosen];
    }
    try {
        Store_Markup_Rule(code, m_Current_Sale_Point, to, markup, QDate::currentDate());
    } catch (const clsError&) {
        Show_Nac(code);
        throw;
    }
    Show_Nac(code);
}

// ---- Processing

bool frmProdNew::Only_Standard_Row() const { return m_Meh_Rows.Kind == Processing_Kind::Standard; }

void frmProdNew::Show_Meh()
{
    m_Meh->Clear_Rows();
    m_Meh_Rows = {};
    if (!m_Card)
        return;
    m_Meh_Rows = Processing_Rows(*m_Card);
    for (const clsProcessing_Row& shown : m_Meh_Rows.Rows) {
        const int row = m_Meh->Add_Row();
        m_Meh->Set_Cell_Text(row, Col_Processing, shown.Name);
        m_Meh->Set_Cell_Text(row, Col_Loss, Loss_Text(shown.Value, m_Loss_Mode, m_Locale));
    }
}

void frmProdNew::Store_Processing(const clsField_Values& changes)
{
    try {
        Store_Product_Fields(m_Card->Code, changes);
    } catch (const clsError&) {
        m_Card = Current_Product();
        Show_Meh();
        throw;
    }
    m_Card = Current_Product();
}

void frmProdNew::Meh_Obr_Add()
{
    if (!m_Card)
        return;
    if (m_Meh->Row_Count() >= Max_Processing_Variants) {
        Msg_Box(QStringLiteral("Максимально может быть 12 вариантов.\nУдалите предыдующие варианты"), Msg_Buttons::OK,
                Msg_Icon::Information, Processing_Title);
        return;
    }
    Store_Processing(Processing_Add(*m_Card));
    Show_Meh();
    m_sgrMeh->setFocus();
}

void frmProdNew::Del_Meh_Obr()
{
    if (!m_Card || m_Meh_Rows.Kind == Processing_Kind::Months)
        return;
    if (Only_Standard_Row()) {
        Msg_Box(QStringLiteral("Удалить единственную обработку невозможно\n"), Msg_Buttons::OK, Msg_Icon::Information,
                Processing_Title);
        return;
    }
    const int row = m_Meh->Selected_Row();
    if (row < 1)
        return;
    Store_Processing(Processing_Delete(*m_Card, row));
    Show_Meh();
    m_sgrMeh->setFocus();
}

void frmProdNew::Def_Meh_Obr()
{
    const int row = m_Meh->Selected_Row();
    if (!m_Card || row < 1 || Only_Standard_Row())
        return;
    Store_Product_Fields(m_Card->Code, Processing_Default(*m_Card, row));
    m_Card = Current_Product();
    m_sgrMeh->setFocus();
}

void frmProdNew::cPMeh_Click(int position)
{
    Guarded(Module, "cPMeh_Click", [&] {
        switch (position) {
        case Meh_Add: Meh_Obr_Add(); break;
        case Meh_Del: Del_Meh_Obr(); break;
        case Meh_Default: Def_Meh_Obr(); break;
        default: Msg_Box(No_Action, Msg_Buttons::OK, Msg_Icon::None, App_Title); break;
        }
    });
    if (position != Meh_Add)
        m_sgrMeh->setFocus();
}

void frmProdNew::Meh_Edit_Requested(int row, int column, bool& cancel)
{
    if (column == Col_Processing && m_Meh_Rows.Kind != Processing_Kind::Variants)
        return;
    if (column != Col_Processing && column != Col_Loss)
        return;
    Allow_Only(m_txtEdit2, column == Col_Loss ? Unsigned_Number_Keys : QString());
    m_txtEdit2->setText(m_Meh->Cell_Text(row, column));
    Place_Editor(m_Meh, m_txtEdit2, row, column, false);
    cancel = false;
}

void frmProdNew::Meh_Edit_Committed(int row, int column)
{
    const QScopedValueRollback committing(m_Committing, true);
    if (!m_Card)
        return;
    const QString text = m_txtEdit2->text();
    clsField_Values changes;
    if (column == Col_Processing) {
        if (text.trimmed().isEmpty()) {
            Msg_Box(QStringLiteral("Наименование обработки не может быть пустым"), Msg_Buttons::OK,
                    Msg_Icon::Exclamation, Processing_Title);
            Show_Meh();
            return;
        }
        changes = Processing_Name(m_Meh_Rows, row, text);
    } else {
        const Loss_Mode mode = m_Loss_Mode;
        const std::optional<double> typed = Typed_Number(text);
        if (typed && *typed == 0 && mode == Loss_Mode::Gross_Mass) {
            Msg_Box(QStringLiteral("Выход не может быть равен нулю: укажите массу брутто в граммах, "
                                   "дающую 100 г после обработки"),
                    Msg_Buttons::OK, Msg_Icon::Exclamation, Processing_Title);
            Show_Meh();
            return;
        }
        changes = Processing_Value(m_Meh_Rows, row, typed ? QVariant(Stored_Loss(*typed, mode)) : QVariant());
    }
    m_Meh->Set_Cell_Text(row, column, text);
    Store_Processing(changes);
}

// ---- Editors, menus and focus

void frmProdNew::Hide_Editors()
{
    for (QWidget* editor : {static_cast<QWidget*>(m_txtEditPrice), static_cast<QWidget*>(m_cboEDI),
                            static_cast<QWidget*>(m_txtEdit), static_cast<QWidget*>(m_cboEdit),
                            static_cast<QWidget*>(m_txtEdit2)})
        editor->hide();
}

void frmProdNew::Cancel_Edits()
{
    for (clsGrid_Adapter* grid : {m_Price, m_Nac, m_Meh})
        if (grid->In_Edit())
            grid->Cancel_Edit();
}

bool frmProdNew::Inside(const QWidget* widget, const QWidget* editor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == editor)
            return true;
    return false;
}

void frmProdNew::Focus_Changed(QWidget* old, QWidget* now)
{
    if (m_Committing || !now)
        return;
    const struct
    {
        clsGrid_Adapter* Grid;
        QList<QWidget*> Editors;
    } grids[] = {{m_Price, {m_txtEditPrice, m_cboEDI}}, {m_Nac, {m_txtEdit, m_cboEdit}}, {m_Meh, {m_txtEdit2}}};
    for (const auto& g : grids) {
        if (!g.Grid->In_Edit())
            continue;
        bool left = false;
        bool still = false;
        for (QWidget* editor : g.Editors) {
            left = left || Inside(old, editor);
            still = still || Inside(now, editor);
        }
        // Leaving the editor for another control of the program cancels the edit.
        if (left && !still)
            g.Grid->Cancel_Edit();
    }
}

void frmProdNew::Grid_Focus(clsGrid_Adapter* grid)
{
    if (grid->Row_Count() > 0 && grid->Selected_Row() == 0)
        grid->Select_Cell(1, 1);
}

void frmProdNew::Show_Grid_Menu(clsPopup_Menu* menu, clsGrid_Adapter* grid, const QPoint& grid_point)
{
    Guarded(Module, "Show_Grid_Menu", [&] {
        if (!grid->Grid()->isEnabled() || !m_Card)
            return;
        const bool selected = grid->Row_Count() > 0 && grid->Selected_Row() > 0;
        if (menu == m_cPMeh) {
            if (m_Meh_Rows.Kind == Processing_Kind::Months)
                return;
            menu->Enable_Item(Meh_Del, !Only_Standard_Row());
            menu->Enable_Item(Meh_Default, !Only_Standard_Row());
        } else if (menu == m_cPNac) {
            menu->Enable_Item(Nac_Del_Item, selected);
        } else {
            menu->Enable_Item(Delivery_Del, selected);
        }
        menu->Show_At(grid_point);
    });
}

bool frmProdNew::eventFilter(QObject* watched, QEvent* event)
{
    const auto key_of = [event] { return static_cast<QKeyEvent*>(event)->key(); };
    if (watched == Client()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            Show_Window_Menu(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        return clsChild_Window::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // A text box that gets the focus has its whole text selected.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = key_of();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const struct
        {
            QWidget* Editor;
            clsGrid_Adapter* Grid;
        } editors[] = {{m_txtEditPrice, m_Price}, {m_cboEDI, m_Price}, {m_txtEdit, m_Nac}, {m_cboEdit, m_Nac}, {m_txtEdit2, m_Meh}};
        for (const auto& e : editors) {
            if (watched != e.Editor || !e.Grid->In_Edit())
                continue;
            if (enter) {
                // A sale point is stored only once one is chosen.
                if (e.Editor != m_cboEdit || m_cboEdit->currentIndex() >= 0)
                    e.Grid->End_Edit();
                return true;
            }
            if (key == Qt::Key_Escape) {
                e.Grid->Cancel_Edit();
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyRelease && key_of() == Qt::Key_Menu
        && (qobject_cast<QPushButton*>(watched) || qobject_cast<QCheckBox*>(watched))) {
        Show_Window_Menu(Client()->mapFromGlobal(QCursor::pos()));
        return true;
    }
    return clsChild_Window::eventFilter(watched, event);
}

QSize frmProdNew::Smallest_Size() const
{
    const int frame = Normal_Frame().width();
    // A pixel more on each rule, for the rounding of the twips the rules work out.
    constexpr int Rounding = 15;
    const auto hint = [](const QWidget* w) { return Pixels_To_Twips(w->sizeHint().width()) + Rounding; };
    // Across, each rule of Form_Resize solved for the caption it has to show whole: the full
    // name's caption over its field and the next field's gap, the short name's caption from
    // the middle of the window to its edge, the note without prices beside the grid's caption
    // as far as the grid reaches, the seasonal flag and the processing caption over the
    // processing grid's third of the window.
    int width = L(m_cmdUpdate) + W(m_cmdUpdate) + 120 + frame;
    width = std::max(width, 2 * (hint(m_lblFN) - 60) + 480);
    width = std::max(width, 2 * (hint(m_lblSN) + frame));
    const int note = Pixels_To_Twips(m_lblNoPrice->fontMetrics().horizontalAdvance(No_Price_Note)) + Rounding;
    width = std::max(width, (W(m_lblPrice) + 120 + note + Rounding) * 3 / 2 + 360);
    width = std::max(width, 3 * (std::max(hint(m_chkSez), hint(m_lblMeh)) + frame));
    // Down: the price and the markup grids share what the window has below the names; each
    // shows its heading and two rows above a scroll bar.
    const int grid = Pixels_To_Twips(m_sgrPrice->horizontalHeader()->sizeHint().height()
                                     + 2 * m_sgrPrice->verticalHeader()->defaultSectionSize()
                                     + m_sgrPrice->horizontalScrollBar()->sizeHint().height() + 2 * m_sgrPrice->frameWidth());
    const int height = 2 * (grid + Rounding) + T(m_sgrPrice) + 790;
    return {width, height};
}

void frmProdNew::Form_Resize()
{
    const int w = Window_Width();
    const int h = Window_Height();
    Set_Width(m_txtFN, (w - 480) / 2);
    Set_Width(m_txtSN, (w - 480) / 2);
    Set_Left(m_txtSN, L(m_txtFN) + W(m_txtFN) + 120);
    Set_Left(m_lblSN, L(m_txtSN));
    // A caption longer than its field is cut at the next field rather than run into its caption.
    Set_Width(m_lblFN, std::min(Pixels_To_Twips(m_lblFN->sizeHint().width()), W(m_txtFN) + 60));

    Set_Width(m_sgrPrice, (w - 360) / 3 * 2);
    Set_Height(m_sgrPrice, (h - T(m_sgrPrice) - 790) / 2);

    Set_Left(m_sgrMeh, L(m_sgrPrice) + W(m_sgrPrice) + 120);
    Set_Height(m_sgrMeh, h - T(m_sgrPrice) - 900);
    Set_Width(m_sgrMeh, (w - 580) / 3);
    Set_Left(m_lblMeh, L(m_sgrMeh));
    Set_Left(m_chkSez, L(m_sgrMeh));

    Set_Left(m_lblNac, L(m_sgrPrice));
    Set_Top(m_lblNac, T(m_sgrPrice) + H(m_sgrPrice));
    Set_Left(m_sgrNac, L(m_lblNac));
    Set_Top(m_sgrNac, T(m_lblNac) + H(m_lblNac));
    Set_Width(m_sgrNac, W(m_sgrPrice));
    Set_Height(m_sgrNac, H(m_sgrPrice));

    // The note without prices sits beside the grid's label, as far as the grid reaches.
    Set_Left(m_lblNoPrice, L(m_lblPrice) + W(m_lblPrice) + 120);
    Set_Top(m_lblNoPrice, T(m_lblPrice));
    Set_Width(m_lblNoPrice, L(m_sgrPrice) + W(m_sgrPrice) - L(m_lblNoPrice));
    m_lblNoPrice->setText(m_lblNoPrice->fontMetrics().elidedText(No_Price_Note, Qt::ElideRight, m_lblNoPrice->width()));
}
