/*
 * Checks that freeFileNames picks, in a given folder, names that no file or folder already takes,
 * adding "_01", "_02" and so on before the extension, and that names asked for together share one
 * suffix. Each case fills a fresh temporary folder through touch, asks for names, compares the
 * bare names through namesOf, and checks that each returned path lies in that folder. For a single
 * name, freeFileName must give the same path as the batch form.
 */
#include "core/free_file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A name ending in "/" is made a folder.
void touch(const QString& folder, const QString& name)
{
    // chopped(1) drops the trailing "/" so mkdir gets the plain name; a folder by a wanted name
    // must count as taken just as a file does.
    if (name.endsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(QDir(folder).mkdir(name.chopped(1)));
        return;
    }
    QFile f(QDir(folder).filePath(name));
    // Opening for writing creates an empty file, which closes when f leaves scope; an ASSERT in a
    // void helper returns only from the helper.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList namesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& p : paths)
        names.append(QFileInfo(p).fileName());
    return names;
}

TEST(FreeFileNames, ATakenNameGetsTheNextSuffixAndFilesWrittenTogetherShareIt)
{
    struct Case {
        const char* name;
        QStringList there;  // files already in the folder
        QStringList wanted; // the names asked for, together
        QStringList given;
    };
    const QString pdf = QStringLiteral("Mov_202503121015.pdf");
    const QString xlsx = QStringLiteral("Mov_202503121015.xlsx");
    // In "one of two taken" only the .xlsx exists, yet both names move to "_01". In the next case
    // both go on to "_02", because one of them already has "_01".
    const Case cases[] = {
        {"nothing there", {}, {xlsx}, {xlsx}},
        {"taken", {xlsx}, {xlsx}, {QStringLiteral("Mov_202503121015_01.xlsx")}},
        {"taken twice",
         {xlsx, QStringLiteral("Mov_202503121015_01.xlsx")},
         {xlsx},
         {QStringLiteral("Mov_202503121015_02.xlsx")}},
        {"one of two taken",
         {xlsx},
         {pdf, xlsx},
         {QStringLiteral("Mov_202503121015_01.pdf"), QStringLiteral("Mov_202503121015_01.xlsx")}},
        {"the other taken at the next step",
         {pdf, QStringLiteral("Mov_202503121015_01.xlsx")},
         {pdf, xlsx},
         {QStringLiteral("Mov_202503121015_02.pdf"), QStringLiteral("Mov_202503121015_02.xlsx")}},
        {"a folder by the name",
         {QStringLiteral("MTR_000123_Ana.pdf/")},
         {QStringLiteral("MTR_000123_Ana.pdf")},
         {QStringLiteral("MTR_000123_Ana_01.pdf")}},
        {"no extension", {QStringLiteral("leia")}, {QStringLiteral("leia")}, {QStringLiteral("leia_01")}},
        {"other files alike", {QStringLiteral("Mov_202503121016.xlsx")}, {xlsx}, {xlsx}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, removed at the end of the loop body.
        QTemporaryDir folder;
        for (const QString& n : c.there)
            touch(folder.path(), n);
        const QStringList paths = freeFileNames(folder.path(), c.wanted);
        EXPECT_EQ(namesOf(paths), c.given);
        for (const QString& p : paths)
            EXPECT_EQ(QFileInfo(p).absolutePath(), QDir(folder.path()).absolutePath());
        if (c.wanted.size() == 1) {
            EXPECT_EQ(freeFileName(folder.path(), c.wanted.first()), paths.first());
        }
    }
}

} // namespace
