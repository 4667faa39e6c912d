/*
 * Shows the user guide's pages in a top-level window with a small toolbar for walking through
 * them. The constructor wires the toolbar to a text browser and loads the first page; from then on
 * the browser follows links and keeps the history, and its signals switch the back and forward
 * actions on and off. The contents action loads the stored index path again.
 */
#include "shell/guide_window.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

const QString frmGuide::Caption = QStringLiteral("Руководство пользователя");

// cleanPath folds the ".." in the text alone, without looking at the disk: /opt/app/bin gives
// /opt/app/share/kolmirt/guide/index.md whether or not that file exists.
QString Guide_Index(const QString& program_folder)
{
    return QDir::cleanPath(program_folder + QStringLiteral("/../share/kolmirt/guide/index.md"));
}

frmGuide::frmGuide(const QString& index_path, QWidget* parent) : QWidget(parent, Qt::Window), m_Index(index_path)
{
    setObjectName(QStringLiteral("frmGuide"));
    setWindowTitle(Caption);
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tlbGuide"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_Back = tools->addAction(QStringLiteral("&Назад"));
    m_Back->setObjectName(QStringLiteral("cmdBack"));
    m_Back->setShortcut(QKeySequence::Back);
    m_Forward = tools->addAction(QStringLiteral("&Вперёд"));
    m_Forward->setObjectName(QStringLiteral("cmdForward"));
    m_Forward->setShortcut(QKeySequence::Forward);
    m_Contents = tools->addAction(QStringLiteral("&Содержание"));
    m_Contents->setObjectName(QStringLiteral("cmdContents"));

    m_Browser = new QTextBrowser(this);
    m_Browser->setObjectName(QStringLiteral("txtGuide"));
    // The guide's pages link to each other only; nothing leaves the program.
    m_Browser->setOpenExternalLinks(false);
    m_Browser->setOpenLinks(true);
    m_Browser->document()->setDocumentMargin(16);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_Browser);

    // There is no history yet, so both start disabled; the two availability signals connected
    // below take over.
    m_Back->setEnabled(false);
    m_Forward->setEnabled(false);
    connect(m_Back, &QAction::triggered, m_Browser, &QTextBrowser::backward);
    connect(m_Forward, &QAction::triggered, m_Browser, &QTextBrowser::forward);
    connect(m_Contents, &QAction::triggered, this, &frmGuide::Show_Contents);
    connect(m_Browser, &QTextBrowser::backwardAvailable, m_Back, &QAction::setEnabled);
    connect(m_Browser, &QTextBrowser::forwardAvailable, m_Forward, &QAction::setEnabled);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // Comes after the connections, so that the signals of the first load already reach the
    // actions.
    m_Browser->setSource(QUrl::fromLocalFile(m_Index));
}

void frmGuide::Show_Contents() { m_Browser->setSource(QUrl::fromLocalFile(m_Index)); }

void frmGuide::showEvent(QShowEvent* event)
{
    // A page of text reads best at about two thirds of the screen, in the middle of it.
    if (!m_Placed) {
        // Later shows skip the placing and keep the size and position the user has chosen.
        m_Placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // An area of 1920 x 1080 gives 1280 x 900. Multiplying first matters, as 2 / 3 in
            // whole numbers is 0.
            const QSize size(area.width() * 2 / 3, area.height() * 5 / 6);
            resize(size);
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    QWidget::showEvent(event);
}
