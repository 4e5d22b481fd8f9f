#pragma once

#include <QStringView>

// Every host and domain the search code knows, in one place. Hosts form the
// default engine addresses; domains pick the affiliate parameter of a result
// address.
namespace search_hosts {

// The program's own search site, and the maker's domain it belongs to.
inline constexpr QStringView kSefaHost = u"so.vello.example";
inline constexpr QStringView kMakerDomain = u"vello.example";

inline constexpr QStringView kBaiduHost = u"www.baidu.com";
inline constexpr QStringView kBaiduDomain = u"baidu.com";

// The domain also matches regional hosts that go on after it ("google.com.hk").
inline constexpr QStringView kGoogleHost = u"www.google.com";
inline constexpr QStringView kGoogleDomain = u"google.com";

inline constexpr QStringView kTaobaoHost = u"s.taobao.com";
inline constexpr QStringView kTaobaoDomain = u"taobao.com";

}  // namespace search_hosts
