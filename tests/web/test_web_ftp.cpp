/*
 * Checks FTP transfers against the StandIn server, whose root holds one folder per unit. The
 * fixture makes unit 12's folder, 00012, and a temporary folder for local files; onServer reads
 * what landed under the root, and errorOf runs a transfer and returns the text of the FtpError it
 * throws, after checking that the text names neither the password nor the account's user name.
 * Tests cover upload and download round trips, replacement, a failed download that must leave the
 * earlier local copy, refused logins and other errors.
 */
#include "core/station_ini.h"
#include "support/standin_fixture.h"
#include "web/u_ftp.h"
#include "web/web_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class WebFtp : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        // Unit 12's folder, in the five digits unitFtpFolder gives it; other units get none.
        QDir(standin().ftpRoot()).mkpath(QStringLiteral("00012"));
    }

    QString localFile(const QString& name, const QByteArray& content)
    {
        QFile f(m_files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    QByteArray onServer(const QString& path) const
    {
        QFile f(StandIn::instance().ftpRoot() + u'/' + path);
        // An absent file reads as (missing), which no expected content equals.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // The error text of a transfer, checked never to reveal the account.
    std::string errorOf(const std::function<void()>& transfer)
    {
        try {
            transfer();
        } catch (const FtpError& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_FALSE(text.contains(conta_ftp().password)) << "the password leaked";
            EXPECT_FALSE(text.contains(QStringLiteral("kelt71"))) << "the user name leaked";
            return e.what();
        }
        // A transfer that throws nothing gives no error; exceptions other than FtpError pass
        // through uncaught.
        return "no error";
    }

    QTemporaryDir m_files;
};

// Binary content: every byte value, so a text-mode transfer would show.
QByteArray picture(char seed)
{
    // 7 is odd, so i * 7 + seed runs through all 256 byte values in every 256 steps, line breaks
    // and zeros included; a transfer that changed line endings would alter the content, and each
    // seed gives its own.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(static_cast<char>((i * 7 + seed) & 0xff));
    return bytes;
}

TEST(WebFtpFolder, UnitIdInFiveDigits)
{
    EXPECT_EQ(unitFtpFolder(12), QStringLiteral("/00012"));
    EXPECT_EQ(unitFtpFolder(0), QStringLiteral("/00000"));
    // Ids longer than five digits are kept whole, not cut.
    EXPECT_EQ(unitFtpFolder(123456), QStringLiteral("/123456"));
}

TEST_F(WebFtp, UploadLandsInTheUnitFolderAndReplaces)
{
    ftpUpload(conta_ftp(), 12, localFile(QStringLiteral("a.png"), picture(1)), QStringLiteral("logoLic_S.png"));
    EXPECT_EQ(onServer(QStringLiteral("00012/logoLic_S.png")), picture(1));

    // A second upload under the same name replaces the first.
    ftpUpload(conta_ftp(), 12, localFile(QStringLiteral("b.png"), picture(2)), QStringLiteral("logoLic_S.png"));
    EXPECT_EQ(onServer(QStringLiteral("00012/logoLic_S.png")), picture(2));

    ftpUploadBytes(conta_ftp(), 12, picture(6), QStringLiteral("logoLic_S.png"));
    EXPECT_EQ(onServer(QStringLiteral("00012/logoLic_S.png")), picture(6));
    // The file lands only in the unit folder, never at the root.
    EXPECT_FALSE(QFile::exists(standin().ftpRoot() + QStringLiteral("/logoLic_S.png")));
}

TEST_F(WebFtp, DownloadBringsTheFileBack)
{
    ftpUpload(conta_ftp(), 12, localFile(QStringLiteral("s.jpg"), picture(3)), QStringLiteral("Signat_Aterr.jpg"));
    const QString target = m_files.filePath(QStringLiteral("TMP_Signat_Aterr.jpg"));
    ftpDownload(conta_ftp(), 12, QStringLiteral("Signat_Aterr.jpg"), target);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), picture(3));
}

TEST_F(WebFtp, FailedDownloadKeepsThePreviousGoodCopy)
{
    ftpUpload(conta_ftp(), 12, localFile(QStringLiteral("s.jpg"), picture(4)), QStringLiteral("Signat_Aterr.jpg"));
    const QString target = localFile(QStringLiteral("TMP_Signat_Aterr.jpg"), picture(5));
    // Hidden files are listed too, so a partial download left under a hidden name would show.
    const QStringList before = QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden);
    const auto keptAsItWas = [&](const char* why) {
        QFile f(target);
        // A failed assertion here leaves only the lambda; the test goes on with the next step.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << why;
        EXPECT_EQ(f.readAll(), picture(5)) << why;
        EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), before) << why << ": a partial file was left";
    };

    // A file missing on the server fails with some error, and the earlier picture(5) copy must
    // stay.
    EXPECT_NE(errorOf([&] { ftpDownload(conta_ftp(), 12, QStringLiteral("nada.jpg"), target); }), "no error");
    keptAsItWas("file missing on the server");
    standin().refuseFtpLogin(true);
    EXPECT_EQ(errorOf([&] { ftpDownload(conta_ftp(), 12, QStringLiteral("Signat_Aterr.jpg"), target); }),
              std::string(kFtpLoginRefused));
    keptAsItWas("login refused");

    standin().refuseFtpLogin(false);
    // With the login allowed again the download replaces the copy with picture(4); the target was
    // already listed, so the folder's list stays the same.
    ftpDownload(conta_ftp(), 12, QStringLiteral("Signat_Aterr.jpg"), target);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), picture(4));
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(WebFtp, RefusedLoginRaisesItsMessage)
{
    standin().refuseFtpLogin(true);
    const QString file = localFile(QStringLiteral("a.png"), picture(1));
    const QString target = m_files.filePath(QStringLiteral("down.png"));
    const std::string refused = kFtpLoginRefused;
    EXPECT_EQ(errorOf([&] { ftpUpload(conta_ftp(), 12, file, QStringLiteral("logoLic_S.png")); }), refused);
    EXPECT_EQ(errorOf([&] { ftpDownload(conta_ftp(), 12, QStringLiteral("logoLic_S.png"), target); }), refused);
    // A refused download creates no target file.
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(WebFtp, WrongPasswordIsARefusedLogin)
{
    ContaFtp conta = conta_ftp();
    // A changed password counts as a refused login, with the same message.
    conta.password += QStringLiteral("x");
    const QString file = localFile(QStringLiteral("a.png"), picture(1));
    EXPECT_EQ(errorOf([&] { ftpUpload(conta, 12, file, QStringLiteral("logoLic_S.png")); }), std::string(kFtpLoginRefused));
}

TEST_F(WebFtp, OtherFailuresAreErrorsOfTheirOwn)
{
    const QString file = localFile(QStringLiteral("a.png"), picture(1));
    const QString target = m_files.filePath(QStringLiteral("down.png"));
    const std::string refused = kFtpLoginRefused;
    // Unit 99 has no folder on the server; the file was never uploaded.
    EXPECT_NE(errorOf([&] { ftpUpload(conta_ftp(), 99, file, QStringLiteral("logoLic_S.png")); }), refused);
    // A remote file that is missing gives an error of its own, not the refused-login message.
    EXPECT_NE(errorOf([&] { ftpDownload(conta_ftp(), 12, QStringLiteral("nada.png"), target); }), refused);
    EXPECT_FALSE(QFile::exists(target));
    // A name climbing out of the unit folder is refused, with the name quoted in the message.
    EXPECT_EQ(errorOf([&] { ftpUpload(conta_ftp(), 12, file, QStringLiteral("../fora.png")); }),
              "Nome de arquivo inválido: \"../fora.png\"");
}

} // namespace
