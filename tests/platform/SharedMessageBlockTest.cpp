/*
 * Tests SharedMessageBlock, a numbered ring of text slots in named shared memory. Each test uses
 * two views of one segment: block_, the class under test, and raw_, a plain SharedMemory mapping
 * of the Layout, through which a test edits slots the way another process could. The cases cover
 * the text length limit, which writes the ring keeps, a text with no terminator, and a writer that
 * stopped halfway.
 */
#include "BusFixture.h"
#include "platform/SharedMessageBlock.h"

namespace {

using platform::SharedMessageBlock;

class SharedMessageBlockTest : public BusFixture {
 protected:
  // Both views open the same name; raw_ is sized to the whole Layout so that Raw() can reach every
  // slot.
  SharedMessageBlockTest()
      : raw_(names_.shared_memory, sizeof(SharedMessageBlock::Layout)),
        block_(names_.shared_memory) {}

  void SetUp() override { ASSERT_TRUE(raw_.IsValid() && block_.IsValid()); }

  // The block as another process sees it.
  SharedMessageBlock::Layout& Raw() {
    return *static_cast<SharedMessageBlock::Layout*>(raw_.Data());
  }
  QString TextOf(quint32 number) const {
    const auto message = block_.Read(number);
    // "(none)" stands for a failed read, apart from an empty text.
    return message ? message->text : QStringLiteral("(none)");
  }

  platform::SharedMemory raw_;
  SharedMessageBlock block_;
};

TEST_F(SharedMessageBlockTest, HoldsTextsUpToItsSize) {
  const QString longest(SharedMessageBlock::kMaxTextLength, u'中');
  ASSERT_TRUE(block_.Write(longest, 7));
  EXPECT_FALSE(block_.Write(longest + u'x', 0));
  EXPECT_EQ(block_.WriteCount(), 1u);
  const auto last = block_.ReadLast();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text, longest);
  EXPECT_EQ(last->tag, 7u);
}

TEST_F(SharedMessageBlockTest, KeepsTheLastWrites) {
  EXPECT_FALSE(block_.ReadLast());
  // Two writes more than the ring has slots push out writes 1 and 2, while write numbers after the
  // last one read as missing.
  const quint32 writes = SharedMessageBlock::kSlots + 2;
  for (quint32 i = 1; i <= writes; ++i) ASSERT_TRUE(block_.Write(QString::number(i), 0));
  EXPECT_EQ(TextOf(1), "(none)");
  EXPECT_EQ(TextOf(2), "(none)");
  for (quint32 i = 3; i <= writes; ++i) EXPECT_EQ(TextOf(i), QString::number(i));
  EXPECT_EQ(TextOf(writes + 1), "(none)");
}

TEST_F(SharedMessageBlockTest, ATextWithoutTerminatorReadsAsEmpty) {
  ASSERT_TRUE(block_.Write(u"<syndata/>", 0));
  // Write 1 sits in ring[1]; filling its text with '<' removes the terminator.
  std::fill_n(Raw().ring[1].text, SharedMessageBlock::kTextUnits, u'<');
  EXPECT_EQ(TextOf(1), "");
}

TEST_F(SharedMessageBlockTest, AWriterThatDiedMidwayDoesNotStopTheNext) {
  ASSERT_TRUE(block_.Write(u"old", 0));
  // The second write got as far as marking its slot and copying half a text.
  SharedMessageBlock::Slot& slot = Raw().ring[2];
  slot.version = 1;
  slot.number = 2;
  slot.text[0] = u'<';
  EXPECT_EQ(TextOf(2), "(none)");
  EXPECT_EQ(block_.ReadLast()->text, "old");

  // The next writer reuses number 2 and is not blocked by the half-written slot.
  ASSERT_TRUE(block_.Write(u"new", 0));
  EXPECT_EQ(block_.WriteCount(), 2u);
  EXPECT_EQ(TextOf(2), "new");
}

}  // namespace
