#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test whose station INI file is a fresh one in a temporary folder (not
// created until something writes it); the station's file again afterwards.
class StationIniFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
