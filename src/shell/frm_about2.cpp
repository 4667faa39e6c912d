/*
 * Shows the program's name, version and build above an acknowledgements text that scrolls up
 * behind the heading. The constructor lays out fixed-size children from measures in twips.
 * showEvent centres the box and starts a clock and a timer together; each timeout works out from
 * the clock how many steps are due and runs those still owed. The text's position is kept in twips
 * and turned into pixels only when the label is moved, and hideEvent stops the timer.
 */
#include "shell/frm_about2.h"

#include "shell/mdi_main.h"
#include "model/shared_values.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int Twips_Per_Pixel = 15;
constexpr int Form_Width = 6300;
constexpr int Form_Height = 4800;
constexpr int Heading_Height = 1500;
constexpr int Button_Height = 375;
constexpr int Button_Width = 1215;
constexpr int Margin = 120;

// Whole pixels, any remainder dropped: Form_Width 6300 gives 420, Button_Width 1215 gives 81. The
// layout constants above are multiples of 15, so none of them is rounded.
int Px(int twips) { return twips / Twips_Per_Pixel; }

const char* const Acknowledgements =
    "Благодарности\n\n"
    "Технологам и заведующим производством,\n"
    "чьи рецептуры и замечания легли\n"
    "в основу программы.\n\n"
    "Экономистам по ценам за терпение\n"
    "при проверке калькуляционных карточек.\n\n"
    "Поварам, которые первыми\n"
    "составляли меню в этой программе.\n\n"
    "Всем, кто сообщал об ошибках\n"
    "и предлагал улучшения.\n\n"
    "Спасибо!";

}

frmAbout2::frmAbout2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmAbout2"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(Px(Form_Width), Px(Form_Height));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_picCredits = new QLabel(QString::fromUtf8(Acknowledgements), this);
    m_picCredits->setObjectName(QStringLiteral("picCredits"));
    m_picCredits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picCredits->setAutoFillBackground(true);
    m_picCredits->setFixedWidth(Px(Form_Width - 2 * Margin));
    // The width is fixed first, at 404 pixels, so this settles only the height from the text;
    // Credits_Height and the restart in Scroll_Tick depend on it.
    m_picCredits->adjustSize();

    // The heading covers the panel as it scrolls up behind it.
    m_pnlHeading = new QFrame(this);
    m_pnlHeading->setObjectName(QStringLiteral("pnlHeading"));
    m_pnlHeading->setAutoFillBackground(true);
    m_pnlHeading->setGeometry(0, 0, Px(Form_Width), Px(Heading_Height));

    auto* icon = new QLabel(m_pnlHeading);
    icon->setPixmap(Program_Icon().pixmap(48, 48));
    icon->setGeometry(Px(Margin), Px(Margin), 48, 48);

    auto* title = new QLabel(QStringLiteral("Vorovededor"), m_pnlHeading);
    QFont title_font = title->font();
    title_font.setPointSize(title_font.pointSize() + 6);
    title_font.setBold(true);
    title->setFont(title_font);
    title->setGeometry(Px(Margin) + 60, Px(Margin), Px(Form_Width) - 60 - 2 * Px(Margin), 28);

    m_lblVersion = new QLabel(QStringLiteral("Версия %1.%2.%3")
                                  .arg(QString::number(KOLMIRT_VERSION_MAJOR), QString::number(KOLMIRT_VERSION_MINOR),
                                       QString::number(KOLMIRT_VERSION_PATCH)),
                              m_pnlHeading);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setGeometry(Px(Margin) + 60, Px(Margin) + 32, 200, 18);

    m_lblBuild = new QLabel(QStringLiteral("Сборка %1").arg(Build_Number), m_pnlHeading);
    m_lblBuild->setObjectName(QStringLiteral("lblBuild"));
    m_lblBuild->setGeometry(Px(Margin) + 60, Px(Margin) + 52, 200, 18);

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(Px(Form_Width - Margin - Button_Width), Px(Form_Height - Margin - Button_Height),
                         Px(Button_Width), Px(Button_Height));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    m_tmrScroll = new QTimer(this);
    m_tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    m_tmrScroll->setInterval(Scroll_Interval);
    connect(m_tmrScroll, &QTimer::timeout, this, &frmAbout2::Scroll_Due);

    m_Credits_Top = Heading_Bottom();
    Place_Credits();
    m_cmdOK->raise();
}

int frmAbout2::Credits_Height() const { return m_picCredits->height() * Twips_Per_Pixel; }

int frmAbout2::Heading_Bottom() const { return Heading_Height; }

void frmAbout2::Scroll_Tick()
{
    m_Credits_Top -= Scroll_Step;
    // For a label 300 pixels high, 4500 twips, the text is gone at a top of -3000: 900 steps of 5
    // twips from 1500, about 13.5 seconds.
    if (m_Credits_Top + Credits_Height() <= Heading_Bottom())
        m_Credits_Top = Heading_Bottom();
    Place_Credits();
}

void frmAbout2::Scroll_Due()
{
    // Counted from the start of the clock, not from the last timeout, so rounding does not add up:
    // at 100 ms 6 steps are due, and with 2 done the loop runs 4.
    const qint64 due = m_Scroll_Clock.elapsed() / Scroll_Interval;
    for (; m_Steps_Done < due; ++m_Steps_Done)
        Scroll_Tick();
}

// A pixel is three steps of 5 twips, so many calls leave the label where it is.
void frmAbout2::Place_Credits() { m_picCredits->move(Px(Margin), m_Credits_Top / Twips_Per_Pixel); }

void frmAbout2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The clock and the step count start over together, since Scroll_Due compares them; a count
    // left from an earlier showing would hold the text still until the clock caught up.
    // m_Credits_Top is kept, so a box shown again scrolls on from where it stopped.
    m_Scroll_Clock.start();
    m_Steps_Done = 0;
    m_tmrScroll->start();
}

void frmAbout2::hideEvent(QHideEvent* event)
{
    m_tmrScroll->stop();
    QDialog::hideEvent(event);
}
