/*
 * Registers itself as the message display for its lifetime, collecting messages and questions and
 * giving each question the preset answer.
 */
#pragma once
// A message display that records what would have been shown.

#include "kivo/common/ClsKIVOErrorHandler.h"

#include <QList>
#include <QString>

struct RecordingDisplay : iMessageDisplay {
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };
    QList<Shown> shown;
    QList<QString> asked;
    Answer answer = Yes;

    RecordingDisplay() { SetMessageDisplay(this); }
    // Clears the display instead of restoring an earlier one, so recorders should not be nested.
    ~RecordingDisplay() override { SetMessageDisplay(nullptr); }

    void Show(Kind kind, const QString& text, const QString& caption) override { shown.append({kind, text, caption}); }
    Answer Ask(const QString& text, bool) override
    {
        asked.append(text);
        return answer;
    }
};
