#include "export/office.h"

#include <QFileInfo>
#include <QUrl>

rtl::OUString To_OUString(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

QString From_OUString(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

rtl::OUString Office_Url(const QString& path)
{
    // Percent-encoded UTF-8 whatever the program's locale: the office's own conversion of a
    // path follows the locale's character set and loses Cyrillic names under LANG=C.
    return To_OUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

QString Office_Message(const com::sun::star::uno::Exception& e)
{
    return From_OUString(e.Message);
}
