#include "menu/menu_storage.h"

#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The hourglass while a variant is stored; gone on every way out, errors included. Without
// a window system (tools, the tests' child programs) there is no pointer to change.
class clsBusy_Pointer
{
public:
    clsBusy_Pointer() { Show(); }
    ~clsBusy_Pointer() { Hide(); }
    clsBusy_Pointer(const clsBusy_Pointer&) = delete;
    clsBusy_Pointer& operator=(const clsBusy_Pointer&) = delete;

    void Show()
    {
        if (!m_Shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_Shown = true;
        }
    }
    void Hide()
    {
        if (m_Shown) {
            QGuiApplication::restoreOverrideCursor();
            m_Shown = false;
        }
    }

private:
    bool m_Shown = false;
};

QString Table() { return Quote_Ident(Menu_Table_Name()); }

// A query on the costing database, read whole inside one transaction, so that what it
// returns is one consistent state of the file.
QList<QVariantList> Select_Rows(const QString& query, const QVariantList& params)
{
    clsTransaction trans(1);
    return trans.Select(query, params);
}

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
double Number_Of(const QVariant& value) { return value.isNull() ? 0.0 : value.toDouble(); }

// An output as the dish header holds it: decimal text in the program's number format.
QString Out_Text(double out)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(out, 'g', 15);
}

// The header's output text as a number; either decimal separator is accepted.
double Out_Number(const QString& out)
{
    QString text = out.trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw clsError(Err::Type_Mismatch, QStringLiteral("Type mismatch"));
    return value;
}

// A product code as a whole number; an empty code is stored as null.
QVariant Kod_Value(const QVariant& kod)
{
    if (kod.isNull())
        return {};
    if (kod.typeId() == QMetaType::QString) {
        const QString text = kod.toString().trimmed();
        if (text.isEmpty())
            return {};
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
        if (ok && number == double(qlonglong(number)))
            return qlonglong(number);
        throw clsError(Err::Type_Mismatch, QStringLiteral("Type mismatch"));
    }
    bool ok = false;
    const double number = kod.toDouble(&ok);
    if (!ok)
        throw clsError(Err::Type_Mismatch, QStringLiteral("Type mismatch"));
    return qlonglong(number);
}

// Column order of a stored row, as written.
const QStringList Row_Columns = {"Date", "ID_Real", "NameMenu", "BaseName", "NameBl", "Code_Dish", "Out",
                                 "Kol",  "KodProd", "Price",    "Brutto",   "Netto",  "SN",        "FN"};

// Rows per INSERT statement: few statements to prepare, well under the engine's limit of
// bound values.
constexpr int Rows_Per_Insert = 64;

QString Insert_Sql(int rows)
{
    QStringList columns;
    for (const QString& column : Row_Columns)
        columns << Quote_Ident(column);
    const QString one = u'(' + QStringList(Row_Columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(Table(), columns.join(u", "), QStringList(rows, one).join(u','));
}

// The rows of variant j, values in Row_Columns order, all in one list.
QVariantList Variant_Rows(const QString& date_text, qlonglong kod_real, int variant, int& row_count)
{
    QVariantList values;
    row_count = 0;
    if (!Variant_Dishes.Has(variant))
        return values;
    const QString& name = Menu_Variants[std::size_t(variant - 1)].Name;
    for (const auto& dish : *Variant_Dishes(variant)->colBludo()) {
        const auto header = dish->clsProds();
        bool ok = false;
        const int slot = header->ID.toInt(&ok);
        if (!ok || !Menu_Dishes.Has(slot))
            continue;
        const auto lines = Menu_Dishes(slot);
        if (lines->Count() == 0)
            continue;
        const double out = Out_Number(header->out);
        for (const auto& entry : *lines) {
            const auto line = entry->clsProds();
            values << date_text << kod_real << name << line->ID << header->FullName << header->ID_Price << out
                   << header->SV << Kod_Value(line->Kod) << line->En << line->Brutto << line->Netto
                   << line->ShortName << line->FullName;
            ++row_count;
        }
    }
    return values;
}

void Insert_Rows(clsTransaction& trans, const QVariantList& values, int row_count)
{
    const int width = int(Row_Columns.size());
    QString full_sql;
    QVariantList batch;
    for (int first = 0; first < row_count; first += Rows_Per_Insert) {
        const int rows = std::min(Rows_Per_Insert, row_count - first);
        if (rows == Rows_Per_Insert && full_sql.isEmpty())
            full_sql = Insert_Sql(Rows_Per_Insert);
        batch = values.mid(qsizetype(first) * width, qsizetype(rows) * width);
        trans.Execute(rows == Rows_Per_Insert ? full_sql : Insert_Sql(rows), batch);
    }
}

QDate Date_Of_Text(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
    return date;
}

// One stored row of a variant, as it is read.
struct Stored_Row
{
    QString BaseName;
    QString NameBl;
    QString Code_Dish;
    double Out = 0;
    double Kol = 0;
    QVariant KodProd;
    double Price = 0;
    double Brutto = 0;
    double Netto = 0;
    QString SN;
    QString FN;
};

// The rows of one stored variant in stored order.
std::vector<Stored_Row> Read_Variant_Rows(const QString& date_text, qlonglong kod_real, const QString& name)
{
    const QList<QVariantList> rows = Select_Rows(
        QStringLiteral("SELECT BaseName, NameBl, Code_Dish, Out, Kol, KodProd, Price, Brutto, Netto, SN, FN "
                       "FROM %1 WHERE Date = ? AND ID_Real = ? AND NameMenu = ? ORDER BY ID")
            .arg(Table()),
        {date_text, kod_real, name});
    std::vector<Stored_Row> stored;
    stored.reserve(std::size_t(rows.size()));
    for (const QVariantList& r : rows) {
        stored.push_back({Text_Of(r[0]), Text_Of(r[1]), Text_Of(r[2]), Number_Of(r[3]), Number_Of(r[4]), r[5],
                          Number_Of(r[6]), Number_Of(r[7]), Number_Of(r[8]), Text_Of(r[9]), Text_Of(r[10])});
    }
    return stored;
}

// Slot 1 is free when it is the only slot and no dish header of any variant names it.
bool Slot_One_Free()
{
    if (Menu_Dishes.Upper() != 1)
        return false;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& dish : *Variant_Dishes(j)->colBludo())
            if (dish->clsProds()->ID == QStringLiteral("1"))
                return false;
    }
    return true;
}

// Appends the dishes of the rows to variant j: base by base in the order of their first
// row, within a base dish by dish (name, code, output and markup) likewise.
void Fill_Variant(int variant, const std::vector<Stored_Row>& rows)
{
    struct Dish
    {
        const Stored_Row* First;
        std::vector<const Stored_Row*> Lines;
    };
    struct Base
    {
        std::vector<Dish> Dishes;
        QHash<QString, std::size_t> By_Key;
    };
    std::vector<Base> bases;
    QHash<QString, std::size_t> base_index;
    for (const Stored_Row& row : rows) {
        auto found = base_index.constFind(row.BaseName);
        if (found == base_index.constEnd()) {
            found = base_index.insert(row.BaseName, bases.size());
            bases.emplace_back();
        }
        Base& base = bases[*found];
        // The numbers are compared as stored, by their exact decimal form.
        const QString key = row.NameBl + QChar(0) + row.Code_Dish + QChar(0) + QString::number(row.Out, 'g', 17)
                          + QChar(0) + QString::number(row.Kol, 'g', 17);
        auto dish = base.By_Key.constFind(key);
        if (dish == base.By_Key.constEnd()) {
            dish = base.By_Key.insert(key, base.Dishes.size());
            base.Dishes.push_back({&row, {}});
        }
        base.Dishes[*dish].Lines.push_back(&row);
    }

    if (Variant_Dishes.Upper() < variant)
        Variant_Dishes.Resize(variant);
    const auto headers = Variant_Dishes(variant)->colBludo();
    for (const Base& base : bases) {
        for (const Dish& dish : base.Dishes) {
            const Stored_Row& first = *dish.First;
            int slot = 1;
            if (!Slot_One_Free()) {
                Menu_Dishes.Resize(Menu_Dishes.Upper() + 1);
                slot = Menu_Dishes.Upper();
            }
            const auto header = headers->Add()->clsProds();
            header->FullName = first.NameBl;
            header->ShortName = first.NameBl;
            header->out = Out_Text(first.Out);
            header->SV = first.Kol;
            header->ID_Price = first.Code_Dish;
            header->ID = QString::number(slot);

            const auto lines = Menu_Dishes(slot);
            for (const Stored_Row* row : dish.Lines) {
                const auto line = lines->Add()->clsProds();
                line->Kod = row->KodProd;
                line->FullName = row->FN;
                line->ShortName = row->SN;
                line->Brutto = row->Brutto;
                line->Netto = row->Netto;
                line->NameND = row->NameBl;
                line->out = header->out;
                line->ID = row->BaseName;
                line->En = row->Price;
            }
        }
    }
}

}  // namespace

QString Menu_Date_Text(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

void Save_Menu(const QDate& date, qlonglong kod_real)
{
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        const bool has_dishes = Variant_Dishes.Has(j) && Variant_Dishes(j)->colBludo()->Count() > 0;
        if (has_dishes)
            SaveMenuToBase(date, kod_real, j);
        else
            Msg_Box(QStringLiteral("В меню: ") + Menu_Variants[std::size_t(j - 1)].Name + QStringLiteral("\nнет рецептур"),
                    Msg_Buttons::OK, Msg_Icon::Information, QStringLiteral("Меню"));
    }
}

bool SaveMenuToBase(const QDate& date, qlonglong kod_real, int variant)
{
    if (variant < 1 || variant > int(Menu_Variants.size()))
        throw clsError(Err::Subscript_Out_Of_Range, QStringLiteral("Subscript out of range"));
    clsBusy_Pointer busy;
    const QString date_text = Menu_Date_Text(date);
    const QString& name = Menu_Variants[std::size_t(variant - 1)].Name;
    const QVariantList key = {kod_real, date_text, name};
    const QString where = QStringLiteral(" WHERE ID_Real = ? AND Date = ? AND NameMenu = ?");

    // Everything is gathered first, so that a line that cannot be stored stops the save
    // before anything is asked or changed.
    int row_count = 0;
    const QVariantList values = Variant_Rows(date_text, kod_real, variant, row_count);

    const bool stored = Select_Rows(QStringLiteral("SELECT count(*) FROM ") + Table() + where, key)
                            .value(0)
                            .value(0)
                            .toLongLong()
                      > 0;
    if (stored) {
        // No pointer over the question: the program waits for the user, not the other way.
        busy.Hide();
        const Msg_Answer answer =
            Msg_Box(name + QStringLiteral(" на ") + date_text + QStringLiteral("\n уже существует в базе.\n Удалить его?"),
                    Msg_Buttons::Yes_No, Msg_Icon::Question, QStringLiteral("Удаление меню"));
        if (answer != Msg_Answer::Yes)
            return false;
        busy.Show();
    }

    // The old rows go and the new ones come in one transaction: a failure or a killed
    // process in between leaves the old rows whole.
    clsTransaction trans(1);
    if (stored)
        trans.Execute(QStringLiteral("DELETE FROM ") + Table() + where, key);
    Insert_Rows(trans, values, row_count);
    trans.Commit();
    return true;
}

QStringList Load_Menu_Dates()
{
    const QList<QVariantList> rows = Select_Rows(
        QStringLiteral("SELECT DISTINCT Date, ID_Real FROM %1 WHERE Date IS NOT NULL").arg(Table()), {});
    struct Entry
    {
        QString Text;
        QDate Date;
        QVariant ID_Real;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(rows.size()));
    for (const QVariantList& r : rows) {
        const QString text = Text_Of(r[0]);
        entries.push_back({text, Date_Of_Text(text), r[1]});
    }
    // Texts that are no date come first, by their text; then by the real date and the code.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Date.isValid() != b.Date.isValid())
            return !a.Date.isValid();
        if (a.Date != b.Date)
            return a.Date < b.Date;
        if (!a.Date.isValid() && a.Text != b.Text)
            return a.Text < b.Text;
        return a.ID_Real.toLongLong() < b.ID_Real.toLongLong();
    });
    QStringList dates;
    dates.reserve(qsizetype(entries.size()));
    for (const Entry& e : entries)
        dates << e.Text;
    return dates;
}

QStringList MenuReadNames(const QDate& date, qlonglong kod_real)
{
    const QList<QVariantList> rows =
        Select_Rows(QStringLiteral("SELECT NameMenu FROM %1 WHERE Date = ? AND ID_Real = ? AND NameMenu IS NOT NULL "
                                   "GROUP BY NameMenu ORDER BY min(ID)")
                        .arg(Table()),
                    {Menu_Date_Text(date), kod_real});
    QStringList names;
    for (const QVariantList& r : rows)
        names << Text_Of(r[0]);
    if (names.isEmpty())
        names << QString();
    return names;
}

int GetIDMenuGromName(const QString& name)
{
    for (std::size_t i = 0; i < Menu_Variants.size(); ++i)
        if (Menu_Variants[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return -1;
}

void ReadMenuFromBase(const QDate& date, qlonglong kod_real, const QString& name)
{
    const int variant = GetIDMenuGromName(name);
    if (variant < 1)
        return;
    Fill_Variant(variant, Read_Variant_Rows(Menu_Date_Text(date), kod_real, name));
}

Read_Menu_Result Read_Menu(const Read_Menu_Request& request)
{
    Read_Menu_Result result;
    if (request.Menu_Text.isEmpty() || request.Menu_Index < 0)
        return result;
    const QDate date = Date_Of_Text(request.Entry_Text);
    if (!date.isValid())
        return result;

    result.Read_Menu_Names = MenuReadNames(date, request.Kod_Real);
    if (result.Read_Menu_Names == QStringList{QString()})
        return result;

    // Every variant is read before the workspace is touched, so a failing read leaves it whole.
    const QString date_text = Menu_Date_Text(date);
    std::vector<std::vector<Stored_Row>> variants;
    variants.reserve(std::size_t(result.Read_Menu_Names.size()));
    for (const QString& name : result.Read_Menu_Names)
        variants.push_back(Read_Variant_Rows(date_text, request.Kod_Real, name));

    const int count = int(result.Read_Menu_Names.size());
    Menu_Variants.clear();
    for (int j = 1; j <= count; ++j)
        Menu_Variants.push_back({result.Read_Menu_Names[j - 1], QString::number(j)});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(count);
    Create_Menu_Dishes();
    for (int j = 1; j <= count; ++j) {
        const int variant = GetIDMenuGromName(result.Read_Menu_Names[j - 1]);
        if (variant >= 1)
            Fill_Variant(variant, variants[std::size_t(j - 1)]);
    }
    result.Replaced = true;
    result.Date = date;
    return result;
}
