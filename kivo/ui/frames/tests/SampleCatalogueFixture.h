#pragma once
// The shipped sample catalogue as a plain file, with the rows and changes a test adds, as the
// registered database; the model loaders installed.

#include "kivo/database/testing/CacheFixture.h"

#include <QFile>

class SampleCatalogue : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }

    // `extra` are statements run after the sample rows, separated by ";".
    void OpenSample(const QString& extra = QString())
    {
        QFile file(Source(QStringLiteral("data/catalogue/sample.sql")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Open(QString::fromUtf8(file.readAll()));
        if (!extra.isEmpty())
            Execute(extra);
        GetQK97Cache().clear();
    }

    // Errors the translator reported for missing texts.
    QStringList MissingTexts() const
    {
        QStringList out;
        for (const auto& s : display.shown)
            if (s.text.startsWith(QStringLiteral("invalid string id")))
                out << s.caption;
        return out;
    }
};
