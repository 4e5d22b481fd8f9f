#include <QFileInfo>
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "platform/BusNames.h"

namespace {

using platform::BusNames;

TEST(BusNamesTest, AnyNamespaceGivesUsableNames) {
  for (const QString& name : {QString("test-1"), QString("../a/b c"), QString("用户")}) {
    SCOPED_TRACE(name.toStdString());
    const BusNames names = BusNames::ForNamespace(name);
    // shm_open wants one leading slash and no other.
    EXPECT_TRUE(names.shared_memory.startsWith('/'));
    EXPECT_EQ(names.shared_memory.count('/'), 1);
    const QString folder = QFileInfo(names.writer_lock).path();
    for (const QString& path : {names.process_mark, names.process_mark_gate}) {
      EXPECT_EQ(QFileInfo(path).path(), folder);
      EXPECT_NE(path, names.writer_lock);
    }
  }
  EXPECT_NE(BusNames::ForNamespace("a").shared_memory, BusNames::ForNamespace("b").shared_memory);
}

TEST(BusNamesTest, TheEnvironmentChoosesTheNamespace) {
  const QByteArray outer = qgetenv("VELLO_BUS_NAMESPACE");
  qputenv("VELLO_BUS_NAMESPACE", "isolated");
  EXPECT_EQ(BusNames::ForCurrentUser().shared_memory,
            BusNames::ForNamespace("isolated").shared_memory);
  qunsetenv("VELLO_BUS_NAMESPACE");
  EXPECT_NE(BusNames::ForCurrentUser().shared_memory,
            BusNames::ForNamespace("isolated").shared_memory);
  if (!outer.isEmpty()) qputenv("VELLO_BUS_NAMESPACE", outer);
}

}  // namespace
