#pragma once
// Small helpers shared by the main window tests.
#include "controls/sectionlistbox.h"

#include <QFile>
#include <QtTest>

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A left click in the middle of a row of a list, as a user makes it.
inline void ClickRow(TSectionListBox* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
}
