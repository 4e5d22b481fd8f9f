/*
 * Tests SyncChannel, through which processes send favourites actions and properties to one
 * another. BusFixture starts peer processes that share one shared-memory block and one writer
 * lock. The tests check who receives each message and who reads the last property, and that a busy
 * writer lock makes a send fail. They also check that a slow listener misses nothing, that
 * colliding writers never tear a message, and that garbage in the block is skipped. The last tests
 * cover which start counts as first, that the relay delivers on the receiver's thread, and that a
 * message too long for the block is refused.
 */
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "BusFixture.h"
#include "favorites/SyncChannel.h"
#include "favorites/SyncChannelRelay.h"
#include "favorites/SyncListener.h"
#include "platform/FileLock.h"
#include "platform/SharedMessageBlock.h"

namespace {

using Message = BusPeer::Message;
using Messages = QList<Message>;
// Short names for the two message kinds compared in the expectations below.
constexpr SyncMessageKind kAction = SyncMessageKind::kAction;
constexpr SyncMessageKind kProperty = SyncMessageKind::kProperty;

using SyncChannelTest = BusFixture;

// Holds the listener thread in its calls until released, as a busy process
// would.
class HeldListener : public SyncListener {
 public:
  // The listener registers on construction; the destructor calls Release before Unregister so that
  // no call is left waiting on released_.
  explicit HeldListener(SyncChannel& channel) : channel_(channel) { channel_.Register(this); }
  ~HeldListener() override {
    Release();
    channel_.Unregister(this);
  }

  // Blocks the calling thread until Release; afterwards each message is recorded and any
  // WaitForMessages call is woken.
  void OnSyncMessage(SyncMessageKind kind, int number, const QString& payload) override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return released_; });
    messages_.append({kind, number, payload});
    changed_.notify_all();
  }

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  // Waits at most 5 seconds and then returns whatever has arrived, even if there is less than
  // count, so the caller's comparison reports the shortfall.
  Messages WaitForMessages(qsizetype count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return messages_.size() >= count; });
    return messages_;
  }

 private:
  SyncChannel& channel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  Messages messages_;
};

// Polls done while it runs this thread's event loop in 10 ms slices, so queued signals sent to
// objects on this thread get delivered; gives up after 5 seconds.
bool WaitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(5000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Three peers take turns as sender. A message reaches every other peer, and also reaches the
// sender only when deliver_to_self is set.
TEST_F(SyncChannelTest, EachWriteReachesTheProcessesMeantToSeeIt) {
  constexpr int kPeers = 3;
  const std::unique_ptr<BusPeer> peers[kPeers] = {StartPeer(), StartPeer(), StartPeer()};
  for (const auto& peer : peers) ASSERT_TRUE(peer);
  struct Case {
    const char* what;
    int sender;
    SyncMessageKind kind;
    int number;
    QString payload;
    bool deliver_to_self;
  };
  const Case cases[] = {
      {"a rename the sender's own bar already shows", 0, kAction, 1,
       "<item pos=\"3\"><lable>新名字 &amp; \"引号\"</lable></item>", false},
      {"a status, shown by the sender too", 1, kAction, 4, "", true},
      {"the start-up notice", 2, kAction, SyncChannel::kStartupNoticeAction, "", true},
      {"the session cookie", 0, kProperty, 2, "<cookie>sid=1&amp;x</cookie>", true},
      {"a payload of several lines", 1, kAction, 3,
       "<create type=\"3\">\r\n<item path=\"\\本地收藏夹\\a.url\" title=\"a\" "
       "url=\"http://a.cn/?q=1&amp;r=2\"/>\r\n</create>",
       false},
  };
  // expected[i] builds up what peer i should have received, in order, across all cases.
  Messages expected[kPeers];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BusPeer& sender = *peers[c.sender];
    ASSERT_TRUE(c.kind == kAction ? sender.SendAction(c.number, c.payload, c.deliver_to_self)
                                  : sender.SetProperty(c.number, c.payload, c.deliver_to_self));
    for (int i = 0; i < kPeers; ++i) {
      // The sender expects its own message only if it asked to receive it.
      if (i != c.sender || c.deliver_to_self) expected[i].append({c.kind, c.number, c.payload});
      // Each case waits until every peer has its messages before the next one is sent, which fixes
      // the order that the final comparison relies on.
      ASSERT_TRUE(peers[i]->WaitForMessages(expected[i].size())) << "peer " << i;
    }
  }
  for (int i = 0; i < kPeers; ++i) {
    EXPECT_EQ(peers[i]->Messages(), expected[i]) << "peer " << i;
  }
}

// A process started later can read the current property through GetProperty, but it does not
// receive as a message what was in the block before it started.
TEST_F(SyncChannelTest, ThePropertyIsReadByAProcessStartedLater) {
  const auto first = StartPeer();
  ASSERT_TRUE(first);
  const QString cookie = "<cookie>sid=42</cookie>";
  ASSERT_TRUE(first->SetProperty(2, cookie, true));
  // Actions written since carry the cookie on.
  ASSERT_TRUE(first->SendAction(5, "<webfav cookie=\"sid=42\"/>", true));
  // This action is the last one in the block when the later process starts, and the cookie is read
  // from the property it carries.
  ASSERT_TRUE(first->SendAction(2, "<item pos=\"0\"/>", false));

  const auto later = StartPeer();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->GetProperty(2), cookie);
  // A property number that the last message does not carry reads as empty.
  EXPECT_EQ(later->GetProperty(3), "");

  // A property of another number is the last message now; the cookie is gone.
  ASSERT_TRUE(first->SetProperty(3, "x", true));
  ASSERT_TRUE(later->WaitForMessages(1));
  EXPECT_EQ(later->GetProperty(3), "x");
  EXPECT_EQ(later->GetProperty(2), "");
  // The message the block held at its start is not handed to a new process.
  EXPECT_EQ(later->Messages(), (Messages{{kProperty, 3, "x"}}));
}

// While this test holds the writer lock, a send fails at once instead of waiting. The failed send
// leaves nothing behind, so the reader later gets only the second item.
TEST_F(SyncChannelTest, AWriteWhileAnotherProcessWritesIsGivenUp) {
  const auto writer = StartPeer();
  const auto reader = StartPeer();
  ASSERT_TRUE(writer && reader);
  {
    platform::FileLock other_writer(names_.writer_lock);
    ASSERT_TRUE(other_writer.TryLockExclusive());
    EXPECT_FALSE(writer->SendAction(2, "<item pos=\"1\"/>", true));
  }
  EXPECT_TRUE(writer->SendAction(2, "<item pos=\"2\"/>", true));
  ASSERT_TRUE(reader->WaitForMessages(1));
  EXPECT_EQ(reader->Messages(), (Messages{{kAction, 2, "<item pos=\"2\"/>"}}));
}

// The listener in this process is held while the peer sends four actions; once released, it must
// still get all four, in order.
TEST_F(SyncChannelTest, AListenerThatFallsBehindStillGetsEveryWrite) {
  SyncChannel channel(names_);
  HeldListener listener(channel);
  const auto peer = StartPeer();
  ASSERT_TRUE(peer);
  Messages expected;
  for (int i = 0; i < 4; ++i) {
    const QString payload = QStringLiteral("<item pos=\"%1\"/>").arg(i);
    ASSERT_TRUE(peer->SendAction(2, payload, true));
    expected.append({kAction, 2, payload});
  }
  // Waiting until the peer has seen all four means every write is done before the listener is let
  // go.
  ASSERT_TRUE(peer->WaitForMessages(expected.size()));
  listener.Release();
  EXPECT_EQ(listener.WaitForMessages(expected.size()), expected);
}

TEST_F(SyncChannelTest, CollidingWritersNeverTearAMessage) {
  const auto a = StartPeer();
  const auto b = StartPeer();
  const auto reader = StartPeer();
  ASSERT_TRUE(a && b && reader);
  // Long payloads, each a repetition of its own tag and index, so that a copy
  // mixing two writes cannot pass for either.
  constexpr int kCount = 200;
  constexpr int kRepeat = 400;
  // Two peers send bursts at the same time. A send may fail while the other peer holds the lock,
  // so the results say which payloads were actually written.
  a->StartBurst(0, kCount, "a", kRepeat);
  b->StartBurst(0, kCount, "b", kRepeat);
  QSet<QString> written;
  for (const auto& [peer, tag] : {std::pair{a.get(), "a"}, std::pair{b.get(), "b"}}) {
    const QList<bool> results = peer->WaitForBurst();
    ASSERT_EQ(results.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
      // Only the payloads of successful sends may reach the reader.
      if (results[i]) written.insert(BusPeer::BurstPayload(tag, i, kRepeat));
    }
  }
  EXPECT_FALSE(written.isEmpty());

  // Everything before this last message has been handled when it arrives.
  const Message last{kAction, 15, "UpdateAll"};
  ASSERT_TRUE(a->SendAction(last.number, last.payload, true));
  // Waits for one more message at a time until the marker is the last one received.
  while (reader->Messages().isEmpty() || reader->Messages().last() != last) {
    ASSERT_TRUE(reader->WaitForMessages(reader->Messages().size() + 1));
  }
  QSet<QString> received;
  // Every message before the marker must be a whole payload that was written, and none may arrive
  // twice.
  for (const Message& message : reader->Messages().first(reader->Messages().size() - 1)) {
    EXPECT_TRUE(written.contains(message.payload)) << "torn or unwritten message";
    EXPECT_FALSE(received.contains(message.payload)) << "delivered twice";
    received.insert(message.payload);
  }
  EXPECT_FALSE(received.isEmpty());
  // Neither the burst messages nor the marker ("UpdateAll") begin with 'a', so a message starting
  // with 'a' could only be one of a's own burst writes coming back to it.
  for (const Message& message : a->Messages()) {
    EXPECT_FALSE(message.payload.startsWith(u'a')) << "a writer saw its own message";
  }
}

// Raw texts that are not valid messages are written into the block under the writer lock, as a
// foreign writer would do. Each one must give no property and must not stop the real action sent
// after it from arriving.
TEST_F(SyncChannelTest, GarbageInTheBlockIsIgnored) {
  const auto reader = StartPeer();
  const auto sender = StartPeer();
  ASSERT_TRUE(reader && sender);
  platform::SharedMessageBlock block(names_.shared_memory);
  ASSERT_TRUE(block.IsValid());
  // The texts include an empty one, a non-XML one, a second root element, a wrong root element,
  // unknown or mismatched syndata types, and an action without a numeric type.
  const QString garbage[] = {
      "",
      "not xml \x01 at all",
      "<syndata type=\"1\"><action type=\"3\">x</action></syndata><syndata/>",
      "<other type=\"1\"><action type=\"3\">x</action></other>",
      "<syndata type=\"7\"><action type=\"3\">x</action></syndata>",
      "<syndata type=\"1\"><action>x</action></syndata>",
      "<syndata type=\"1\"><action type=\"three\">x</action></syndata>",
      "<syndata type=\"0\"><action type=\"3\">x</action></syndata>",
  };
  Messages expected;
  for (const QString& text : garbage) {
    SCOPED_TRACE(text.toStdString());
    {
      platform::FileLock writer(names_.writer_lock);
      ASSERT_TRUE(writer.TryLockExclusive());
      ASSERT_TRUE(block.Write(text, 0));
    }
    EXPECT_EQ(reader->GetProperty(2), "");
    const QString payload = QStringLiteral("<item pos=\"%1\"/>").arg(expected.size());
    ASSERT_TRUE(sender->SendAction(2, payload, true));
    expected.append({kAction, 2, payload});
    ASSERT_TRUE(reader->WaitForMessages(expected.size()));
  }
  EXPECT_EQ(reader->Messages(), expected);
}

// A start counts as first only if no other peer is running. A killed process leaves no mark
// behind, but a process that is still running keeps the next start from being first.
TEST_F(SyncChannelTest, OnlyAStartWithNoOtherProcessRunningIsFirst) {
  const auto a = StartPeer();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->IsFirst());
  {
    const auto b = StartPeer();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->IsFirst());
  }
  a->Kill();
  const auto c = StartPeer();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->IsFirst()) << "a killed first process left its mark";
  const auto d = StartPeer();
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->IsFirst());
  c->Kill();
  const auto e = StartPeer();
  ASSERT_TRUE(e);
  // d is still running when e starts, even though c, the first one, was killed.
  EXPECT_FALSE(e->IsFirst()) << "the mark lasts while any process runs";
}

// The relay hands on only messages from other processes or ones sent to self. The channel's own
// send with deliver_to_self false reaches the peer but not the receiver, while the startup notice
// reaches both as action 16.
TEST_F(SyncChannelTest, TheRelayHandsMessagesToTheReceiversThread) {
  SyncChannel channel(names_);
  SyncChannelRelay relay(channel);
  QObject receiver;
  Messages received;
  bool on_receivers_thread = true;
  QObject::connect(&relay, &SyncChannelRelay::MessageReceived, &receiver,
                   [&](SyncMessageKind kind, int number, const QString& payload) {
                     // &= keeps the flag false once any call runs off the receiver's thread.
                     on_receivers_thread &= QThread::currentThread() == receiver.thread();
                     received.append({kind, number, payload});
                   });
  const auto peer = StartPeer();
  ASSERT_TRUE(peer);

  ASSERT_TRUE(peer->SendAction(4, "", true));
  ASSERT_TRUE(WaitUntil([&] { return received.size() == 1; }));
  ASSERT_TRUE(channel.SendAction(1, "<item pos=\"1\"/>", false));
  ASSERT_TRUE(peer->WaitForMessages(2));
  ASSERT_TRUE(channel.SendStartupNotice());
  ASSERT_TRUE(WaitUntil([&] { return received.size() == 2; }));
  ASSERT_TRUE(peer->WaitForMessages(3));

  EXPECT_EQ(received, (Messages{{kAction, 4, ""}, {kAction, 16, ""}}));
  EXPECT_EQ(peer->Messages(),
            (Messages{{kAction, 4, ""}, {kAction, 1, "<item pos=\"1\"/>"}, {kAction, 16, ""}}));
  EXPECT_TRUE(on_receivers_thread);
}

// A payload of kMaxTextLength characters, plus the message envelope, does not fit the block, so
// the send fails and the peer receives only the later short message.
TEST_F(SyncChannelTest, AMessageTooLongForTheBlockIsNotWritten) {
  SyncChannel channel(names_);
  const auto peer = StartPeer();
  ASSERT_TRUE(peer);
  const QString too_long(platform::SharedMessageBlock::kMaxTextLength, u'x');
  EXPECT_FALSE(channel.SendAction(3, too_long, true));
  ASSERT_TRUE(channel.SendAction(3, "<create/>", true));
  ASSERT_TRUE(peer->WaitForMessages(1));
  EXPECT_EQ(peer->Messages(), (Messages{{kAction, 3, "<create/>"}}));
}

}  // namespace
