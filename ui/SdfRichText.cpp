#include "ui/SdfRichText.h"

#include <algorithm>
#include <exception>

#include "host/Z5ListenerAdapter.h"
#include "platform/core/Numbers.h"
#include "platform/core/Utf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/lua/Error.h"
#include "ui/SdfSpriteAssetExtend.h"

namespace ui {

std::vector<SdfRichText::ReplaceInfo> SdfRichText::ReplaceInfo::infos;
std::size_t SdfRichText::ReplaceInfo::s_Head = 0;
bool SdfRichText::ReplaceInfo::s_Sorted = true;
std::u16string SdfRichText::s_TextBuilder;
std::vector<markup::Match> SdfRichText::s_Matches, SdfRichText::s_Tags;

namespace {

std::u16string Ascii16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// The characters before the code 256 take half the font size in the estimate.
constexpr char16_t kLastNarrow = 255;

// Appends `piece` with the estimate's line feeds; `lineWidth` runs on.
void SwitchLines(std::u16string_view piece, std::vector<markup::Match>& tags, long long half, long long full,
                 long long rectWidth, long long& lineWidth, std::u16string& out) {
  if (half + lineWidth > rectWidth) lineWidth = 0;
  markup::FindAnyTags(piece, tags);
  const size_t start = out.size();
  size_t t = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char16_t c = piece[i];
    while (t < tags.size() && i >= tags[t].index + tags[t].length) ++t;
    if (t < tags.size() && i >= tags[t].index) {
      out.push_back(c);  // a renderer tag takes no room
      continue;
    }
    if (c == u'\n') {
      lineWidth = 0;
      out.push_back(c);
      continue;
    }
    const long long w = c <= kLastNarrow ? half : full;
    lineWidth += w;
    if (lineWidth > rectWidth) {
      lineWidth = w;
      if (out.size() > start && out.back() <= kLastNarrow) out.push_back(u'\n');
    }
    out.push_back(c);
  }
}

}  // namespace

// ---- pending replacements ----

SdfRichText::ReplaceInfo::ReplaceInfo(int start, int length, std::u16string replace)
    : isSprite(true), startIndex(start), strLength(length), replaceStr(std::move(replace)) {}

SdfRichText::ReplaceInfo::ReplaceInfo(int start, int length, std::u16string left, std::u16string right,
                                      std::u16string value)
    : isSprite(false),
      startIndex(start),
      strLength(length),
      leftStr(std::move(left)),
      rightStr(std::move(right)),
      valueStr(std::move(value)) {}

void SdfRichText::ReplaceInfo::AddSpriteElement(int start, int length, std::u16string replace) {
  ReplaceInfo info;
  info.isSprite = true;
  info.startIndex = start;
  info.strLength = length;
  info.replaceStr = std::move(replace);
  infos.push_back(std::move(info));
  s_Sorted = false;
}

void SdfRichText::ReplaceInfo::AddHrefElement(int start, int length, std::u16string left, std::u16string right,
                                              std::u16string value) {
  ReplaceInfo info;
  info.isSprite = false;
  info.startIndex = start;
  info.strLength = length;
  info.leftStr = std::move(left);
  info.rightStr = std::move(right);
  info.valueStr = std::move(value);
  infos.push_back(std::move(info));
  s_Sorted = false;
}

void SdfRichText::ReplaceInfo::AddElement(ReplaceInfo info) {
  infos.push_back(std::move(info));
  s_Sorted = false;
}

void SdfRichText::ReplaceInfo::Sort() {
  s_Sorted = true;
  std::stable_sort(infos.begin() + static_cast<std::ptrdiff_t>(s_Head), infos.end(),
                   [](const ReplaceInfo& a, const ReplaceInfo& b) { return a.startIndex < b.startIndex; });
}

bool SdfRichText::ReplaceInfo::GetFirst(ReplaceInfo& out) {
  if (s_Head >= infos.size()) return false;
  size_t pick = s_Head;
  if (s_Sorted) {
    // The smallest starts lead; the last of an equal run goes first.
    while (pick + 1 < infos.size() && infos[pick + 1].startIndex == infos[s_Head].startIndex) ++pick;
  } else {
    for (size_t i = s_Head + 1; i < infos.size(); ++i)
      if (infos[i].startIndex <= infos[pick].startIndex) pick = i;
  }
  out = std::move(infos[pick]);
  if (pick == s_Head)
    ++s_Head;
  else
    infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(pick));
  return true;
}

void SdfRichText::ReplaceInfo::Clear() {
  infos.clear();
  s_Head = 0;
  s_Sorted = true;
}

// ---- the label ----

void SdfRichText::ResetStatics() {
  ReplaceInfo::Clear();
  s_TextBuilder.clear();
  SdfSpriteAssetExtend::ResetAllSpriteAssets();
}

SdfRichText::SdfRichText() { Own(m_OnHrefClick); }

SdfRichText::~SdfRichText() {
  // The event goes with the label; functions still held are given back.
  for (lua::Function& f : lua_funcs) f.Release();
  lua_funcs.clear();
}

void SdfRichText::SetText(std::optional<std::string> markup) {
  const std::string input = markup.value_or(std::string());
  std::string shown;
  try {
    shown = core::ToUtf8(Convert(core::ToUtf16(input)));
  } catch (const std::exception& e) {
    // Never out of the label: the markup shows as it is.
    ReplaceInfo::Clear();
    engine::Debug::LogException(std::string("SdfRichText: ") + e.what());
    shown = input;
  }
  SdfText::set_text(std::move(shown));
}

std::u16string SdfRichText::Convert(const std::u16string& input) {
  s_TextBuilder.clear();
  ReplaceInfo::Clear();
  const std::u16string_view text(input);

  markup::FindImages(text, s_Matches);
  for (const markup::Match& m : s_Matches) {
    std::string atlasName;
    const int index = SdfSpriteAssetExtend::GetSpriteAssetInfo(
        core::ToUtf8(text.substr(m.groups[0].index, m.groups[0].length)), atlasName);
    std::u16string replacement = u"<size=";
    replacement.append(text.substr(m.groups[1].index, m.groups[1].length));
    replacement += u"><sprite=\"";
    replacement += core::ToUtf16(atlasName);
    replacement += u"\" index=";
    replacement += Ascii16(core::FormatInt(index));
    replacement += u"></size>";
    ReplaceInfo::AddSpriteElement(static_cast<int>(m.index), static_cast<int>(m.length), std::move(replacement));
  }

  m_HrefInfoList.clear();
  markup::FindSdfLinks(text, s_Matches);
  for (size_t i = 0; i < s_Matches.size(); ++i) {
    const markup::Match& m = s_Matches[i];
    const std::u16string_view value = text.substr(m.groups[1].index, m.groups[1].length);
    m_HrefInfoList.push_back({static_cast<int>(i), core::ToUtf8(text.substr(m.groups[0].index, m.groups[0].length)),
                              core::ToUtf8(value)});
    ReplaceInfo::AddHrefElement(static_cast<int>(m.index), static_cast<int>(m.length),
                                u"<link=" + Ascii16(core::FormatInt(static_cast<std::int64_t>(i))) + u">", u"</link>",
                                std::u16string(value));
  }

  ReplaceInfo::Sort();
  fontAssetSize = engine::Mathf::ToIntChecked(fontSize());
  halfFontAssetSize = fontAssetSize / 2;
  const engine::RectTransform* rt = rectTransform();
  m_RectWidth = engine::Mathf::ToIntChecked(rt ? rt->rect().width : 0.0f);
  lineWidth = 0;
  size_t position = 0;

  ReplaceInfo e;
  while (ReplaceInfo::GetFirst(e)) {
    const size_t start = static_cast<size_t>(e.startIndex);
    // Markup inside an earlier piece (an image in a link's text) stays in that piece.
    if (start < position) continue;
    AppendSwitched(text.substr(position, start - position));
    if (e.isSprite) {
      s_TextBuilder += e.replaceStr;
      lineWidth += fontAssetSize;
    } else {
      s_TextBuilder += e.leftStr;
      AppendSwitched(e.valueStr);
      s_TextBuilder += e.rightStr;
    }
    position = start + static_cast<size_t>(e.strLength);
  }
  AppendSwitched(text.substr(std::min(position, text.size())));
  ReplaceInfo::Clear();
  return s_TextBuilder;
}

void SdfRichText::AppendSwitched(std::u16string_view piece) {
  SwitchLines(piece, s_Tags, halfFontAssetSize, fontAssetSize, m_RectWidth, lineWidth, s_TextBuilder);
}

std::u16string SdfRichText::CheckSwitchLine(std::u16string_view piece) {
  std::u16string out;
  SwitchLines(piece, s_Tags, halfFontAssetSize, fontAssetSize, m_RectWidth, lineWidth, out);
  return out;
}

// ---- clicks ----

void SdfRichText::OnPointerClick(engine::PointerEventData& eventData) {
  m_TextComponent = this;
  if (!m_Camera || !m_Canvas) {
    m_Canvas = canvas();
    if (engine::Canvas* c = m_Canvas.get())
      m_Camera = c->renderMode == engine::RenderMode::ScreenSpaceOverlay ? nullptr : c->worldCamera.get();
  }
  const engine::Camera* camera = m_Camera.get();
  if (!sdf::SdfTextUtilities::IsIntersectingRectTransform(rectTransform(), eventData.position, camera)) return;
  const int link = sdf::SdfTextUtilities::FindIntersectingLink(*this, eventData.position, camera);
  if (link < 0) {
    m_OnHrefClick.Invoke(std::string());
    return;
  }
  // The link's number is its id: a link tag that came with the text itself does not
  // shift the numbers of the links after it.
  const std::vector<sdf::SdfLinkInfo>& links = textInfo().linkInfo;
  if (static_cast<size_t>(link) >= links.size()) return;
  const std::optional<std::int32_t> number = core::ParseInt32(links[static_cast<size_t>(link)].linkID);
  if (!number) return;
  for (const HrefInfo& info : m_HrefInfoList) {
    if (info.m_Id == *number) {
      const std::string href = info.m_HrefInfo;  // a listener may change the text
      m_OnHrefClick.Invoke(href);
      return;
    }
  }
}

void SdfRichText::RegisterClickFunc(lua::Function func) {
  host::Z5ListenerAdapter::GetInstance()->AddListener(&m_OnHrefClick, func);
  hrefClickFunc = func;
  lua_funcs.push_back(std::move(func));
}

void SdfRichText::ResetSpriteAssets() { SdfSpriteAssetExtend::ResetAllSpriteAssets(); }

void SdfRichText::ReleaseClickFuncs() {
  host::Z5ListenerAdapter::ReleaseOwnedFunctions(&m_OnHrefClick, lua_funcs);
}

void SdfRichText::OnDestroy() {
  ReleaseClickFuncs();
  SdfText::OnDestroy();
}

}  // namespace ui
