#include "ui/RichText.h"

#include <cmath>
#include <algorithm>
#include <exception>
#include <tuple>

#include "host/Z5ListenerAdapter.h"
#include "platform/core/Format.h"
#include "platform/core/Numbers.h"
#include "platform/core/Utf.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/lua/Error.h"
#include "resources/Z5SpriteManager.h"
#include "ui/EmojiUtils.h"

namespace ui {

using engine::UIVertex;
using engine::Vector2;
using resources::Z5SpriteManager;

bool RichText::S_ReplaceSpaceWithNoBreakingSpace = true;
bool RichText::s_IsEmojiOn = false;
float RichText::s_YOffset = 0.125f;
std::string RichText::emojiFormatStr = "#{0}";
std::u16string RichText::s_WorkText, RichText::s_TextBuilder;
std::vector<markup::Match> RichText::s_Matches;
std::vector<RichText::Edit> RichText::s_Edits;

namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kNoBreakSpace = u'\u00A0';

// An image size: a decimal number (with "%": a percentage of the real font size), 0 when
// it does not read; 0 becomes the real font size; at most kMaxImageSize.
float ImageSize(std::u16string_view group, int realFontSize) {
  bool percent = !group.empty() && group.back() == u'%';
  if (percent) group.remove_suffix(1);
  std::string ascii;
  ascii.reserve(group.size());
  bool readable = true;
  for (char16_t c : group) {
    if (c >= 0x80) {
      readable = false;  // a digit of another script: not a number to the parser
      break;
    }
    ascii.push_back(static_cast<char>(c));
  }
  double size = 0.0;
  if (readable)
    if (std::optional<double> v = core::ParseDouble(ascii)) size = *v;
  if (percent) size = size * realFontSize / 100.0;
  if (!(size > 0.0)) size = realFontSize;
  if (size > RichText::kMaxImageSize) size = RichText::kMaxImageSize;
  if (!(size > 0.0)) size = 0.0;
  return static_cast<float>(size);
}

// The ideographic spaces that reserve an image's room: ceil(size ÷ real size), 1 to
// kMaxImageSpaces.
int ImageSpaces(float size, int realFontSize) {
  if (realFontSize <= 0) return 1;
  double n = std::ceil(static_cast<double>(size) / realFontSize);
  if (!(n >= 1.0)) return 1;
  if (n > RichText::kMaxImageSpaces) return RichText::kMaxImageSpaces;
  return static_cast<int>(n);
}

// The unknown emoji's text: emojiFormatStr with the digits, or the digits themselves when
// the format does not read.
std::string UnknownEmojiText(const std::string& digits) {
  try {
    return core::Format(RichText::emojiFormatStr, digits);
  } catch (const std::exception&) {
    return digits;
  }
}

}  // namespace

void RichText::ResetStatics() {
  S_ReplaceSpaceWithNoBreakingSpace = true;
  s_IsEmojiOn = false;
  s_YOffset = 0.125f;
  emojiFormatStr = "#{0}";
}

RichText::RichText() { Own(m_OnHrefClick); }

RichText::~RichText() {
  // The clean-up once more: after a destruction it finds nothing left. The event goes
  // with the label, so bindings the adapter still holds to it are inert; the functions
  // are given back.
  for (lua::Function& f : lua_funcs) f.Release();
  lua_funcs.clear();
}

// ---- text ----

void RichText::SetText(std::optional<std::string> markup) {
  if (markup == m_LastText) return;
  m_LastText = std::move(markup);
  std::string shown;
  try {
    shown = UpdateStr(m_LastText.value_or(std::string()));
  } catch (const std::exception& e) {
    // Never out of the label: the markup shows as it is.
    engine::Debug::LogException(std::string("RichText: ") + e.what());
    shown = m_LastText.value_or(std::string());
  }
  TextExtend::set_text(std::move(shown));
}

std::string RichText::UpdateStr(const std::string& markup) {
  m_OutputText = core::ToUtf8(Convert(core::ToUtf16(markup)));
  return m_OutputText;
}

std::u16string RichText::Convert(const std::u16string& markup) {
  m_ImagesVertexIndex.clear();
  imageChars_.clear();
  linkChars_.clear();
  m_HrefInfos.clear();
  if (!emojiReplaceInfoList) emojiReplaceInfoList.emplace();
  if (markup.empty()) {
    for (auto& image : m_ImagesPool)
      if (engine::Image* i = image.get()) i->gameObject()->SetActive(false);
    emojiReplaceInfoList->clear();
    UpdateEmojiImages();
    s_WorkText.clear();
    return s_WorkText;
  }
  ConvertImages(markup);
  ConvertLinks();
  if (S_ReplaceSpaceWithNoBreakingSpace)
    for (char16_t& c : s_WorkText)
      if (c == u' ') c = kNoBreakSpace;
  if (s_IsEmojiOn) {
    ConvertEmojis();
  } else {
    // Emojis of an earlier text must not hide characters of this one.
    emojiReplaceInfoList->clear();
    UpdateEmojiImages();
  }
  for (long long c : imageChars_) m_ImagesVertexIndex.push_back(c < 0 ? -1 : static_cast<int>(c * 4 + 3));
  for (size_t i = 0; i < m_HrefInfos.size() && i < linkChars_.size(); ++i) {
    m_HrefInfos[i].startIndex = static_cast<int>(linkChars_[i].start * 4);
    m_HrefInfos[i].endIndex = static_cast<int>(linkChars_[i].end * 4 - 1);
  }
  return s_WorkText;
}

void RichText::ConvertImages(const std::u16string& markup) {
  markup::FindImages(markup, s_Matches);
  s_TextBuilder.clear();
  const int F = m_RealFontSize;
  engine::RectTransform* rt = rectTransform();
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  const glm::vec2 anchorMin = rt ? rt->anchorMin : glm::vec2(0.5f);
  const glm::vec2 anchorMax = rt ? rt->anchorMax : glm::vec2(0.5f);
  if (!s_Matches.empty()) DropDestroyedImages();
  size_t prev = 0;
  long long shift = 0;
  for (size_t k = 0; k < s_Matches.size(); ++k) {
    const markup::Match& m = s_Matches[k];
    const long long placeholder = static_cast<long long>(m.index) + shift;
    imageChars_.push_back(placeholder);
    engine::Image* image = PoolImage(k, static_cast<int>(placeholder));
    const std::u16string_view text(markup);
    const std::string path = core::ToUtf8(text.substr(m.groups[0].index, m.groups[0].length));
    const float size = ImageSize(text.substr(m.groups[1].index, m.groups[1].length), F);
    if (image) {
      engine::Sprite* sprite = image->sprite.get();
      if (!sprite || sprite->name() != path) LoadImageSprite(k, path);
      if (engine::RectTransform* irt = image->rectTransform()) {
        irt->pivot = pivot;
        if (anchorMin == anchorMax) {
          irt->anchorMin = anchorMin;
          irt->anchorMax = anchorMax;
        } else {
          irt->anchorMin = irt->anchorMax = glm::vec2(0.5f);
        }
        irt->sizeDelta = {size, size};
      }
    }
    const int n = ImageSpaces(size, F);
    s_TextBuilder.append(markup, prev, m.index - prev);
    s_TextBuilder.append(static_cast<size_t>(n), kIdeographicSpace);
    shift += n - static_cast<long long>(m.length);
    prev = m.index + m.length;
  }
  s_TextBuilder.append(markup, prev, std::u16string::npos);
  s_WorkText.swap(s_TextBuilder);
  for (size_t k = 0; k < m_ImagesPool.size(); ++k)
    if (engine::Image* image = m_ImagesPool[k].get()) image->gameObject()->SetActive(k < s_Matches.size());
}

void RichText::DropDestroyedImages() {
  Z5SpriteManager* manager = Z5SpriteManager::Instance();
  for (size_t i = m_ImagesPool.size(); i-- > 0;) {
    if (m_ImagesPool[i]) continue;
    // The reference the destroyed image held goes back.
    if (manager && !imageSprites_[i].empty()) manager->ReleaseSprite(imageSprites_[i], true);
    m_ImagesPool.erase(m_ImagesPool.begin() + static_cast<std::ptrdiff_t>(i));
    imageSprites_.erase(imageSprites_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

engine::Image* RichText::PoolImage(size_t k, int placeholder) {
  engine::GameObject* self = gameObject();
  while (m_ImagesPool.size() <= k) {
    if (!self) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(kImageNamePrefix + std::to_string(placeholder), true);
    go->set_layer(self->layer());
    go->transform()->SetParent(transform(), false);
    go->transform()->set_localPosition({0.0f, 0.0f, 0.0f});
    go->transform()->set_localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    go->transform()->set_localScale({1.2f, 1.2f, 1.2f});
    m_ImagesPool.emplace_back(go->AddComponent<engine::Image>());
    imageSprites_.emplace_back();
  }
  return m_ImagesPool[k].get();
}

void RichText::LoadImageSprite(size_t k, const std::string& path) {
  Z5SpriteManager* manager = Z5SpriteManager::Instance();
  if (!manager) return;  // the image keeps the sprite it had
  spriteName = path;
  engine::Sprite* sprite = manager->LoadSprite(path);
  // One reference per pooled image: the one of the sprite it held goes back.
  std::string old = std::move(imageSprites_[k]);
  imageSprites_[k] = path;
  if (!old.empty()) manager->ReleaseSprite(old, true);
  if (engine::Image* image = m_ImagesPool[k].get()) image->sprite = sprite;
}

void RichText::ReleaseImageSprites() {
  Z5SpriteManager* manager = Z5SpriteManager::Instance();
  if (!manager) return;
  for (std::string& path : imageSprites_) {
    if (!path.empty()) manager->ReleaseSprite(path, true);
    path.clear();
  }
}

void RichText::ConvertLinks() {
  markup::FindLinks(s_WorkText, s_Matches);
  if (s_Matches.empty()) return;
  s_TextBuilder.clear();
  s_Edits.clear();
  size_t prev = 0;
  for (const markup::Match& m : s_Matches) {
    s_TextBuilder.append(s_WorkText, prev, m.index - prev);
    HrefInfo info;
    info.name = core::ToUtf8(std::u16string_view(s_WorkText).substr(m.groups[0].index, m.groups[0].length));
    const long long start = static_cast<long long>(s_TextBuilder.size());
    s_TextBuilder.append(s_WorkText, m.groups[1].index, m.groups[1].length);
    linkChars_.push_back({start, static_cast<long long>(s_TextBuilder.size())});
    m_HrefInfos.push_back(std::move(info));
    s_Edits.push_back({m.index, m.groups[1].index - m.index, 0});
    s_Edits.push_back({m.groups[2].index, m.groups[2].length, 0});
    prev = m.index + m.length;
  }
  s_TextBuilder.append(s_WorkText, prev, std::u16string::npos);
  s_WorkText.swap(s_TextBuilder);
  for (long long& c : imageChars_) c = CarryPosition(c, s_Edits, Carry::Char);
}

void RichText::ConvertEmojis() {
  std::vector<std::shared_ptr<EmojiReplaceInfo>>& list = *emojiReplaceInfoList;
  list.clear();
  if (s_WorkText.empty()) {
    UpdateEmojiImages();
    return;
  }
  markup::FindEmojis(s_WorkText, s_Matches);
  if (s_Matches.empty()) {
    UpdateEmojiImages();
    return;
  }
  vertexInvalidAction = [this](int i) { return CheckVertexInEmoji(i); };
  emojiFilterOn_ = true;
  s_TextBuilder.clear();
  s_Edits.clear();
  size_t prev = 0;
  long long shift = 0;
  for (const markup::Match& m : s_Matches) {
    std::string digits(m.groups[0].length, '0');
    for (size_t i = 0; i < digits.size(); ++i) digits[i] = static_cast<char>(s_WorkText[m.groups[0].index + i]);
    EmojiAsset* sheet = nullptr;
    std::shared_ptr<EmojiInfo> info;
    // A number beyond 32 bits is no emoji of any sheet.
    if (std::optional<std::int32_t> number = core::ParseInt32(digits))
      std::tie(sheet, info) = EmojiUtils::GetEmojiAsset(*number);
    std::u16string replacement;
    if (!sheet || !info) {
      replacement = core::ToUtf16(UnknownEmojiText(digits));
    } else {
      const std::string sizeText = core::FormatFloat(info->size.y);
      const std::string widthText = core::FormatFixed(info->size.x / info->size.y, 2);
      replacement = core::ToUtf16(core::Format(kQuadFormat, sizeText, widthText));
      auto e = std::make_shared<EmojiReplaceInfo>();
      e->emojiAsset = sheet;
      e->emojiInfo = info;
      e->replaceStartIndex = static_cast<int>(static_cast<long long>(m.index) + shift);
      // The whole tag is hidden, also when the width text is not four characters long.
      e->replaceLength = static_cast<int>(replacement.size());
      list.push_back(std::move(e));
    }
    s_TextBuilder.append(s_WorkText, prev, m.index - prev);
    s_TextBuilder.append(replacement);
    shift += static_cast<long long>(replacement.size()) - static_cast<long long>(m.length);
    s_Edits.push_back({m.index, m.length, replacement.size()});
    prev = m.index + m.length;
  }
  s_TextBuilder.append(s_WorkText, prev, std::u16string::npos);
  s_WorkText.swap(s_TextBuilder);
  UpdateEmojiImages();
  for (long long& c : imageChars_) c = CarryPosition(c, s_Edits, Carry::Char);
  for (LinkChars& l : linkChars_) {
    l.start = CarryPosition(l.start, s_Edits, Carry::Start);
    l.end = CarryPosition(l.end, s_Edits, Carry::End);
  }
}

long long RichText::CarryPosition(long long pos, const std::vector<Edit>& edits, Carry mode) {
  if (pos < 0) return pos;
  long long delta = 0;
  for (const Edit& e : edits) {
    const long long start = static_cast<long long>(e.index);
    const long long end = start + static_cast<long long>(e.oldLength);
    if (mode == Carry::End ? pos <= start : pos < start) break;
    if (pos < end) {
      switch (mode) {
        case Carry::Char:
          return -1;
        case Carry::Start:
          return start + delta;
        case Carry::End:
          return start + static_cast<long long>(e.newLength) + delta;
      }
    }
    delta += static_cast<long long>(e.newLength) - static_cast<long long>(e.oldLength);
  }
  return pos + delta;
}

// ---- emojis ----

EmojiImage* RichText::CreateEmojiImage(EmojiAsset* asset) {
  engine::GameObject* go = engine::GameObject::Create(asset ? asset->assetName : std::string("EmojiImage"), true);
  EmojiImage* image = go->AddComponent<EmojiImage>();
  image->raycastTarget = false;
  image->Init(rectTransform(), asset, EmojiImageType::eNormal);
  return image;
}

void RichText::UpdateEmojiImages() {
  std::erase_if(emojiImageDic, [](const auto& e) { return !e.first || !e.second; });
  for (auto& [asset, image] : emojiImageDic) image->ClearEmojis();
  if (!emojiReplaceInfoList) return;
  for (const std::shared_ptr<EmojiReplaceInfo>& e : *emojiReplaceInfoList) {
    EmojiAsset* sheet = e->emojiAsset.get();
    if (!sheet) continue;
    EmojiImage* image = nullptr;
    for (auto& [asset, img] : emojiImageDic)
      if (asset.get() == sheet) image = img.get();
    if (!image) {
      image = CreateEmojiImage(sheet);
      emojiImageDic.emplace_back(sheet, image);
    }
    image->AddEmoji(e);
  }
}

float RichText::CanvasScaleFactor() const {
  engine::Canvas* c = canvas();
  return c ? c->scaleFactor : 1.0f;
}

void RichText::SetVerticesDirty() {
  TextExtend::SetVerticesDirty();
  UpdateEmojiReplaceInfos();
}

void RichText::UpdateEmojiReplaceInfos() {
  if (!s_IsEmojiOn || !emojiReplaceInfoList || !canvas() || placingEmojis_) return;
  placingEmojis_ = true;
  struct Done {
    RichText& t;
    bool was;
    ~Done() {
      t.m_DisableFontTextureRebuiltCallback = was;
      t.placingEmojis_ = false;
    }
  } done{*this, m_DisableFontTextureRebuiltCallback};
  // The mesh rebuild that follows lays the text out again anyway.
  m_DisableFontTextureRebuiltCallback = true;

  engine::RectTransform* rt = rectTransform();
  const glm::vec2 size = rt ? rt->rectSize() : glm::vec2(0.0f);
  engine::TextGenerationSettings settings = GetGenerationSettings({size.x, size.y});
  engine::TextGenerator& gen = cachedTextGenerator();
  gen.PopulateWithErrors(text(), settings, gameObject());
  cachedTextVertices.assign(gen.verts().begin(), gen.verts().end());
  const size_t count = cachedTextVertices.size();
  float scale = UpScale() * CanvasScaleFactor();
  if (!(scale > 0.0f) || !std::isfinite(scale)) scale = UpScale();
  const float yOffset = -s_YOffset * static_cast<float>(fontSize());
  bool beyond = false;
  for (const std::shared_ptr<EmojiReplaceInfo>& e : *emojiReplaceInfoList) {
    e->replaceVertices.clear();
    const long long i = 4LL * e->replaceStartIndex;
    // This emoji and every later one lie beyond the generated text: they draw nothing.
    if (beyond || i < 0 || i + 4 > static_cast<long long>(count)) {
      beyond = true;
      continue;
    }
    e->replaceVertices.resize(4);
    for (int j = 0; j < 4; ++j) {
      UIVertex& v = e->replaceVertices[static_cast<size_t>(j)];
      v = cachedTextVertices[static_cast<size_t>(i) + static_cast<size_t>(j)];
      v.position.y += yOffset;
      v.position /= scale;
      if (e->emojiInfo) e->emojiInfo->Paint(v, j);
    }
  }
  for (auto& [asset, image] : emojiImageDic)
    if (EmojiImage* img = image.get()) img->SetVerticesDirty();
}

bool RichText::CheckVertexInEmoji(int i) {
  if (!emojiReplaceInfoList) return true;
  const auto& list = *emojiReplaceInfoList;
  while (curEmojiReplaceInfo) {
    const long long start = 4LL * curEmojiReplaceInfo->replaceStartIndex;
    const long long end = 4LL * (static_cast<long long>(curEmojiReplaceInfo->replaceStartIndex) +
                                 curEmojiReplaceInfo->replaceLength);
    if (i < start) return true;
    if (i < end) return false;
    ++curEmojiIndex;
    curEmojiReplaceInfo =
        curEmojiIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(curEmojiIndex)] : nullptr;
  }
  return true;
}

float RichText::GetLineHeight(int lineIndex) {
  if (!s_IsEmojiOn) return 0.0f;
  const std::vector<engine::UILineInfo>& lines = cachedTextGenerator().lines();
  if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= lines.size()) return 0.0f;
  return lines[static_cast<size_t>(lineIndex)].height;
}

// ---- mesh ----

int RichText::MeshIndex(int g) const {
  if (g < 0) return -1;
  long long c = g / 4;
  long long removed = 0;
  if (emojiFilterOn_ && vertexInvalidAction && emojiReplaceInfoList) {
    for (const std::shared_ptr<EmojiReplaceInfo>& e : *emojiReplaceInfoList) {
      if (c < e->replaceStartIndex) break;
      if (c < static_cast<long long>(e->replaceStartIndex) + e->replaceLength) return -1;
      removed += e->replaceLength;
    }
  }
  int corner = g % 4;
  if (m_ReverseTriangle) corner = (corner + 1) % 4;
  return static_cast<int>(4 * (c - removed) + corner);
}

void RichText::OnPopulateMesh(engine::VertexHelper& toFill) {
  if (!font()) return;
  curEmojiIndex = 0;
  curEmojiReplaceInfo =
      emojiReplaceInfoList && !emojiReplaceInfoList->empty() ? emojiReplaceInfoList->front() : nullptr;
  TextExtend::OnPopulateMesh(toFill);
  PlaceImages(toFill);
  BuildLinkBoxes(toFill);
}

void RichText::PlaceImages(engine::VertexHelper& toFill) {
  engine::RectTransform* rt = rectTransform();
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  const float F = static_cast<float>(m_RealFontSize);
  const int count = toFill.currentVertCount();
  for (size_t k = 0; k < m_ImagesVertexIndex.size() && k < m_ImagesPool.size(); ++k) {
    const int m = MeshIndex(m_ImagesVertexIndex[k]);
    if (m < 0 || m >= count) continue;
    engine::Image* image = m_ImagesPool[k].get();
    engine::RectTransform* irt = image ? image->rectTransform() : nullptr;
    if (!irt) continue;
    UIVertex v;
    toFill.PopulateUIVertex(v, m);
    const float w = irt->sizeDelta.x, h = irt->sizeDelta.y;
    irt->anchoredPosition = {pivot.x * w + v.position.x, F + v.position.y - (1.0f - pivot.y) * h};
  }
  m_ImagesVertexIndex.clear();
}

void RichText::BuildLinkBoxes(engine::VertexHelper& toFill) {
  const int count = toFill.currentVertCount();
  for (HrefInfo& link : m_HrefInfos) {
    link.boxes.clear();
    bool open = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto close = [&] { link.boxes.push_back(engine::Rect::MinMaxRect(x0, y0, x1, y1)); };
    for (int g = link.startIndex; g < link.endIndex; ++g) {
      const int m = MeshIndex(g);
      if (m < 0) continue;  // a glyph of an emoji's quad tag
      if (m >= count) break;
      UIVertex v;
      toFill.PopulateUIVertex(v, m);
      const float x = v.position.x, y = v.position.y;
      if (!open) {
        open = true;
        x0 = x1 = x;
        y0 = y1 = y;
      } else if (x < x0) {
        // Left of the box: the link went on to the next line.
        close();
        x0 = x1 = x;
        y0 = y1 = y;
      } else {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (open) close();
  }
}

// ---- clicks ----

std::string RichText::LinkAt(Vector2 p) const {
  for (const HrefInfo& link : m_HrefInfos)
    for (const engine::Rect& box : link.boxes)
      if (box.Contains(p)) return link.name;
  return {};
}

void RichText::OnPointerClick(engine::PointerEventData& eventData) {
  engine::RectTransform* rt = rectTransform();
  Vector2 p;
  std::string name;
  if (rt && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, p))
    name = LinkAt(p);
  m_OnHrefClick.Invoke(name);
}

void RichText::OnHrefClick(const std::string& hrefName) {
  if (hrefClickFunc) hrefClickFunc.Call(hrefName);
}

void RichText::RegisterClickFunc(lua::Function func) {
  host::Z5ListenerAdapter::GetInstance()->AddListener(&m_OnHrefClick, func);
  hrefClickFunc = func;
  lua_funcs.push_back(std::move(func));
}

void RichText::Clear() {
  host::Z5ListenerAdapter::ReleaseOwnedFunctions(&m_OnHrefClick, lua_funcs);
}

void RichText::OnDestroy() {
  // Every sprite path a pooled image holds (spriteName among them) goes back.
  ReleaseImageSprites();
  if (emojiReplaceInfoList) emojiReplaceInfoList->clear();
  emojiReplaceInfoList.reset();
  Clear();
  TextExtend::OnDestroy();
}

}  // namespace ui
