// What Windows reads from kestrovas.exe itself: the version and names that Explorer's Properties
// shows, and the manifest that tells Windows the program's DPI awareness, the Windows versions it
// was written for and that it runs as the user who starts it. Windows only.

#include <QtTest>

#include <QXmlStreamReader>

#include <string>

#include <windows.h>

namespace {

const std::wstring program = QStringLiteral(KESTROVA_PATH).toStdWString();

// The file's version resource, empty if it has none.
QByteArray versionInfo() {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &unused);
    QByteArray info(size, '\0');
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data()))
        return {};
    return info;
}

// A text of the version resource, in the first language and code page it lists.
QString versionText(const QByteArray& info, const QString& name) {
    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.constData(), L"\\VarFileInfo\\Translation", &value, &size) ||
        size < sizeof(Translation))
        return {};
    const auto* translation = static_cast<const Translation*>(value);
    const std::wstring path = QString::asprintf("\\StringFileInfo\\%04x%04x\\",
                                                translation->language, translation->codePage)
                                  .append(name)
                                  .toStdWString();
    if (!VerQueryValueW(info.constData(), path.c_str(), &value, &size) || size == 0)
        return {};
    return QString::fromWCharArray(static_cast<const wchar_t*>(value));
}

// The manifest Windows reads as it starts the program (resource 1 of type RT_MANIFEST).
QByteArray manifest() {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    QByteArray text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = LoadResource(module, found);
        text = QByteArray(static_cast<const char*>(LockResource(loaded)),
                          int(SizeofResource(module, found)));
    }
    FreeLibrary(module);
    return text;
}

} // namespace

class ProgramFileTest : public QObject {
    Q_OBJECT
private slots:
    void versionNumbers();
    void versionTexts_data();
    void versionTexts();
    void manifestSettings();
};

// The version as four numbers, which Explorer shows as the file version: 1.01 is 1.1.0.0.
void ProgramFileTest::versionNumbers() {
    const QByteArray info = versionInfo();
    QVERIFY2(!info.isEmpty(), "kestrovas.exe has no version resource");
    void* value = nullptr;
    UINT size = 0;
    QVERIFY(VerQueryValueW(info.constData(), L"\\", &value, &size));
    QVERIFY(size >= sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
    const QStringList parts = QStringLiteral(KESTROVA_VERSION).split(QLatin1Char('.'));
    const DWORD high = MAKELONG(parts.value(1).toUInt(), parts.value(0).toUInt());
    const DWORD low = MAKELONG(parts.value(3).toUInt(), parts.value(2).toUInt());
    QCOMPARE(fixed->dwFileVersionMS, high);
    QCOMPARE(fixed->dwFileVersionLS, low);
    QCOMPARE(fixed->dwProductVersionMS, high);
    QCOMPARE(fixed->dwProductVersionLS, low);
    QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));
}

void ProgramFileTest::versionTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString version = QStringLiteral(KESTROVA_VERSION);
    QTest::newRow("file version") << QStringLiteral("FileVersion") << version;
    QTest::newRow("product version") << QStringLiteral("ProductVersion") << version;
    QTest::newRow("description") << QStringLiteral("FileDescription")
                                 << QStringLiteral("Kestrovas");
    QTest::newRow("product name") << QStringLiteral("ProductName") << QStringLiteral("Kestrovas");
    QTest::newRow("file name") << QStringLiteral("OriginalFilename")
                               << QStringLiteral("kestrovas.exe");
}

void ProgramFileTest::versionTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QByteArray info = versionInfo();
    QVERIFY2(!info.isEmpty(), "kestrovas.exe has no version resource");
    QCOMPARE(versionText(info, name), text);
}

void ProgramFileTest::manifestSettings() {
    const QByteArray text = manifest();
    QVERIFY2(!text.isEmpty(), "kestrovas.exe has no manifest");
    QSet<QString> supported;
    QString dpiAware, dpiAwareness, level;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("supportedOS"))
            supported.insert(xml.attributes().value(QLatin1String("Id")).toString());
        else if (xml.name() == QLatin1String("dpiAware"))
            dpiAware = xml.readElementText();
        else if (xml.name() == QLatin1String("dpiAwareness"))
            dpiAwareness = xml.readElementText();
        else if (xml.name() == QLatin1String("requestedExecutionLevel"))
            level = xml.attributes().value(QLatin1String("level")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Windows 8, 8.1, and 10 and 11 (which share one), as Windows names them in manifests.
    const QSet<QString> windows8On = {QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
                                      QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                                      QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")};
    QCOMPARE(supported, windows8On);
    // Per monitor, version 2, as Qt itself asks for; older Windows read dpiAware.
    QCOMPARE(dpiAwareness, QStringLiteral("PerMonitorV2"));
    QCOMPARE(dpiAware, QStringLiteral("true/pm"));
    QCOMPARE(level, QStringLiteral("asInvoker"));
}

QTEST_GUILESS_MAIN(ProgramFileTest)
#include "tst_programfile.moc"
