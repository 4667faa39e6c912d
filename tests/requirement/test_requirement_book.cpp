// The requirement as a workbook, read back by another program (openpyxl): written with
// libxlsxwriter, and through the office from the template with its .pdf rendered to text.

#include "requirement/requirement_book.h"

#include "export/calc_card.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"
#include "support/template_base.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const std::map<long long, clsIssue_Unit> Units = {
    {1, {QStringLiteral("кг"), 0.001}}, {2, {QStringLiteral("шт"), 1}}, {3, {QStringLiteral("л"), 0.001}}};

// The day of the figures' test: borsch 120 portions in the main variant, mash 80 in the diet.
clsRequirement Day(bool by_variant)
{
    const QString main = QStringLiteral("Основное меню");
    const QString diet = QStringLiteral("Диетическое меню");
    return Requirement_Figures({{main, 1, QStringLiteral("Картофель"), 150, 5.25, false, 120},
                                {main, 2, QStringLiteral("Яйцо"), 1, 9.5, false, 120},
                                {main, 4, QStringLiteral("=Соль"), 5, 0, true, 120},
                                {diet, 1, QStringLiteral("Картофель"), 200, 7.0, false, 80},
                                {diet, 3, QStringLiteral("Молоко"), 50, 3.62, false, 80}},
                               Units, by_variant);
}

const clsRequirement_Heading Heading{QStringLiteral("ООО \"Столовая\""), QStringLiteral("Буфет"),
                                     QStringLiteral("на 05.03.2024")};

QStringList Cells(const QString& book)
{
    QProcess read;
    read.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KOLMIRT_REQUIREMENT_CELLS), book});
    if (!read.waitForFinished(60000) || read.exitCode() != 0)
        return {QStringLiteral("failed: ") + QString::fromUtf8(read.readAll())};
    return QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The cells the program writes, as the reader prints them; the template's own are left out.
QStringList Written(const QStringList& cells)
{
    QStringList written;
    for (const QString& cell : cells) {
        const QString address = cell.section(u' ', 0, 0).remove(u'*');
        const int row = address.mid(1).toInt();
        if (row >= 8 || address == u"C3" || address == u"C4" || address == u"C5")
            written << cell;
    }
    return written;
}

QString Pdf_Text(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Grouped by variant: the group and total lines bold, the product without a price marked and
// named under the table; text that begins with "=" stays text.
const QStringList Grouped_Cells = {
    "C3 ООО \"Столовая\"", "C4 Буфет", "C5 на 05.03.2024",
    "*B8 Основное меню",
    "A9 1.0 0", "B9 =Соль", "D9 600.0 0.000", "G9 нет цены",
    "A10 2.0 0", "B10 Картофель", "C10 кг", "D10 18.0 0.000", "E10 35.0 0.00", "F10 630.0 0.00",
    "A11 3.0 0", "B11 Яйцо", "C11 шт", "D11 120.0 0.000", "E11 9.5 0.00", "F11 1140.0 0.00",
    "*B12 Итого по варианту «Основное меню»", "*F12 1770.0 0.00",
    "*B13 Диетическое меню",
    "A14 4.0 0", "B14 Картофель", "C14 кг", "D14 16.0 0.000", "E14 35.0 0.00", "F14 560.0 0.00",
    "A15 5.0 0", "B15 Молоко", "C15 л", "D15 4.0 0.000", "E15 72.4 0.00", "F15 289.6 0.00",
    "*B16 Итого по варианту «Диетическое меню»", "*F16 849.6 0.00",
    "*B17 Итого", "*F17 2619.6 0.00",
    "B19 Нет цены, в сумму не вошли: =Соль",
};

// The office gives the formats as the template's column styles name them.
QStringList Without_Formats(const QStringList& cells)
{
    QStringList plain;
    for (const QString& cell : cells) {
        const QStringList parts = cell.split(u' ');
        bool number = false;
        if (parts.size() == 3)
            parts[1].toDouble(&number);
        plain << (number ? parts[0] + u' ' + parts[1] : cell);
    }
    return plain;
}

}

class tstRequirement_Book : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<clsTemplate_Base> m_Base;

private slots:
    void initTestCase() { Use_Russian_Locale(); }
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Base = std::make_unique<clsTemplate_Base>();
        QVERIFY(m_Base->Is_Ready());
    }
    void cleanup()
    {
        m_Base.reset();
        m_Messages.reset();
        m_Settings.reset();
    }
    void cleanupTestCase() { Calc_Session().Release(); }

    void Written_With_Libxlsxwriter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("требование.xlsx"));
        Write_Requirement_Book(Day(true), Heading, path);
        const QStringList cells = Cells(path);
        QCOMPARE(Written(cells), Grouped_Cells);
        // The heading and the table's head as the template has them.
        QVERIFY(cells.contains(QStringLiteral("*A1 ТРЕБОВАНИЕ НА ПРОДУКТЫ")));
        QVERIFY(cells.contains(QStringLiteral("*F7 Сумма, руб.")));
    }

    void Unwritable_File()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(clsError, Write_Requirement_Book(Day(false), Heading, dir.filePath("нет/такой.xlsx")));
    }

    // Through the office from the template: stored as .xlsx and .pdf in "Export_Folder".
    void Written_Through_The_Office()
    {
        QVERIFY(Preview_Requirement(Day(true), Heading));
        QCOMPARE(m_Messages->Texts(), QStringList());
        const QString base = m_Base->Out() + QStringLiteral("/trebovanie_001");
        const QStringList cells = Cells(base + QStringLiteral(".xlsx"));
        QCOMPARE(Without_Formats(Written(cells)), Without_Formats(Grouped_Cells));
        // The template's formats: quantities to the gram, money to the kopeck.
        QVERIFY(cells.contains(QStringLiteral("D10 18.0 0.000")));
        QVERIFY(cells.contains(QStringLiteral("F15 289.6 0.00")));
        QVERIFY(cells.contains(QStringLiteral("*A1 ТРЕБОВАНИЕ НА ПРОДУКТЫ")));
        const QString pdf = Pdf_Text(base + QStringLiteral(".pdf"));
        QVERIFY2(pdf.contains(QStringLiteral("ТРЕБОВАНИЕ НА ПРОДУКТЫ")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Картофель")) && pdf.contains(QStringLiteral("2619,60")), qPrintable(pdf));
    }

    // Without a display the book is written directly and the office makes its .pdf beside it.
    void Without_A_Display()
    {
        QVERIFY(!Display_Present());
        const bool made = Export_Requirement(Day(false), Heading);
        QCOMPARE(m_Messages->Texts(), QStringList());
        QVERIFY(made);
        const QString base = m_Base->Out() + QStringLiteral("/trebovanie_001");
        const QStringList cells = Written(Cells(base + QStringLiteral(".xlsx")));
        QVERIFY2(cells.contains(QStringLiteral("*F12 2619.6 0.00")), qPrintable(cells.join(u'\n')));
        const QString pdf = Pdf_Text(base + QStringLiteral(".pdf"));
        QVERIFY2(pdf.contains(QStringLiteral("Молоко")) && pdf.contains(QStringLiteral("2619,60")), qPrintable(pdf));
    }

    void Template_Missing()
    {
        QVERIFY(QFile::remove(m_Base->Template(QStringLiteral("trebovanie.xlt"))));
        QVERIFY(!Preview_Requirement(Day(false), Heading));
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QVERIFY(m_Messages->Boxes[0].Text.contains(QStringLiteral("Нет шаблона требования")));
    }
};

QTEST_MAIN(tstRequirement_Book)
#include "test_requirement_book.moc"
