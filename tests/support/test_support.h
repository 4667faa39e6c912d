#pragma once

#include "model/messages.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// A message sink for tests: records every box and prompt and answers them from a queue of
// preset answers (the first button when the queue is empty). It installs itself on
// construction and restores the default on destruction.
class clsTest_Messages : public clsMessages
{
public:
    struct Box
    {
        QString Text;
        Msg_Buttons Buttons;
        Msg_Icon Icon;
        QString Title;
        bool Is_Prompt = false;
        QString Preset;
        // A folder choice: Preset is the folder it starts in.
        bool Is_Folder = false;
        // The default button of a question asked with one.
        std::optional<Msg_Answer> Default;
        // A box of choices: their texts.
        QStringList Choices;
    };

    clsTest_Messages();
    ~clsTest_Messages() override;

    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override;
    QString Input_Box(const QString& text, const QString& title, const QString& preset) override;
    // Answers from the queue of picked folders; cancelled when it is empty.
    QString Folder_Box(const QString& title, const QString& start_folder) override;
    Msg_Answer Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                               Msg_Answer default_answer) override;
    // Answers from the queue of choices (an index, -1 closes the box); the last choice when it
    // is empty.
    int Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title) override;
    // Answers from the queue of given files; cancelled when it is empty. Recorded in Files, not
    // among the boxes.
    QString File_Box(const QString& title, const QString& suggested, File_Kind kind) override;

    void Answer(Msg_Answer answer) { m_Answers.append(answer); }
    void Choose(int choice) { m_Choices.append(choice); }
    void Type(const QString& text) { m_Typed.append(text); }
    void Pick(const QString& folder) { m_Picked.append(folder); }
    void Give_File(const QString& path) { m_Files.append(path); }

    struct File_Asked
    {
        QString Title;
        QString Suggested;
        File_Kind Kind;
    };
    QList<File_Asked> Files;

    QList<Box> Boxes;
    // The texts of the boxes shown so far, in order.
    QStringList Texts() const;
    void Clear() { Boxes.clear(); }

private:
    QList<Msg_Answer> m_Answers;
    QStringList m_Typed;
    QStringList m_Picked;
    QStringList m_Files;
    QList<int> m_Choices;
};

// A box's icon by letter, for tests that write boxes as text: C critical, E exclamation,
// I information, Q question, - none.
QString Icon_Letter(Msg_Icon icon);

// Points the settings store at a fresh temporary folder for the life of the object, so
// that tests never touch the real user's settings.
class clsTemp_Settings
{
public:
    clsTemp_Settings();
    ~clsTemp_Settings();
    QString Path() const { return m_Dir.path(); }
    // Every value the program's settings file holds, "section/key=value", sorted.
    QStringList Contents() const;

private:
    QTemporaryDir m_Dir;
};

// The number of the clsError the call throws, 0 when it throws none; the error's
// description goes to `description` when given.
long Error_Number(const std::function<void()>& call, QString* description = nullptr);

// Sets the program's locale again, for a test that changed the default locale. Every test
// already has it from the construction of its application object on.
void Use_Russian_Locale();

// Whether the process runs (a zombie left to be reaped does not).
bool Process_Alive(qint64 pid);

// Kills a child process of the test (an office) and waits until it is gone; fails the test
// when it is not a process or does not end within 10 s.
void Kill_Child_Process(qint64 pid);

// A virtual X display (Xvfb) for tests that show real windows, on the first free display
// number of [first, last); each test program takes its own range so that programs run side by
// side do not compete for one. Stopped with the object, and with the test program should it
// end without destroying it (a crash, an uncaught exception).
class clsVirtual_Display
{
public:
    ~clsVirtual_Display() { Stop(); }
    // Whether the X server program is installed at all.
    static bool Available();
    // Starts the display; false when none of the numbers would do. The server never resets:
    // one that does, when its last client leaves, refuses a client coming a moment later (a
    // program opens the display, closes it and opens it again as it starts).
    bool Start(int first, int last);
    void Stop();
    bool Running() const;
    // ":<number>", empty while none runs.
    QByteArray Name() const { return m_Name; }
    // The server's process id, 0 while none runs.
    qint64 Process_Id() const { return Running() ? m_Process.processId() : 0; }

private:
    QProcess m_Process;
    QByteArray m_Name;
};
