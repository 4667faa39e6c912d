#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QTextBrowser;

// The user guide in a window of the program: the guide's Markdown pages, shipped with the
// program, shown with their pictures and the links between them. "Назад", "Вперёд" and
// "Содержание" walk the pages read; Esc closes the window.
class frmGuide : public QWidget
{
    Q_OBJECT
public:
    static const QString Caption;

    // index_path: the guide's first page, its table of contents.
    explicit frmGuide(const QString& index_path, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_Browser; }
    QAction* Back_Action() const { return m_Back; }
    QAction* Forward_Action() const { return m_Forward; }
    QAction* Contents_Action() const { return m_Contents; }

    // Shows the table of contents.
    void Show_Contents();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_Index;
    QTextBrowser* m_Browser = nullptr;
    QAction* m_Back = nullptr;
    QAction* m_Forward = nullptr;
    QAction* m_Contents = nullptr;
    bool m_Placed = false;
};

// The guide's first page for a program in program_folder, where the package and the build put
// it: <program folder>/../share/kolmirt/guide/index.md.
QString Guide_Index(const QString& program_folder);
