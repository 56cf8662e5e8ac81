#pragma once
// One grid cell's text, stored as UTF-8 in 16 bytes: texts up to 15 bytes live inside the
// cell, longer ones in one heap block. Grids of a million rows hold no object per cell.
#include <QString>
#include <cstdint>
#include <cstring>
#include <string_view>

class TCellText {
public:
  TCellText() noexcept { clearInline(); }
  explicit TCellText(std::string_view utf8) { assignNew(utf8); }
  TCellText(const TCellText& other) { assignNew(other.view()); }
  TCellText(TCellText&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.clearInline();
  }
  TCellText& operator=(const TCellText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  TCellText& operator=(TCellText&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(raw_, other.raw_, sizeof raw_);
      other.clearInline();
    }
    return *this;
  }
  ~TCellText() { release(); }

  void assign(std::string_view utf8) {
    release();
    assignNew(utf8);
  }
  void assign(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    assign(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  }

  std::string_view view() const noexcept {
    if (onHeap()) return {heapPtr(), heapLen()};
    return {raw_, static_cast<size_t>(kInline - static_cast<unsigned char>(raw_[kFlag]))};
  }
  QString text() const {
    const std::string_view v = view();
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
  }
  bool empty() const noexcept { return view().empty(); }
  size_t size() const noexcept { return view().size(); }
  // Bytes this cell owns outside itself.
  size_t heapBytes() const noexcept { return onHeap() ? heapLen() : 0; }

private:
  static constexpr size_t kInline = 15;
  static constexpr size_t kFlag = 15;
  static constexpr unsigned char kHeapMark = 0x80;

  bool onHeap() const noexcept { return static_cast<unsigned char>(raw_[kFlag]) == kHeapMark; }
  char* heapPtr() const noexcept {
    char* p = nullptr;
    std::memcpy(&p, raw_, sizeof p);
    return p;
  }
  size_t heapLen() const noexcept {
    std::uint32_t len = 0;
    std::memcpy(&len, raw_ + sizeof(char*), sizeof len);
    return len;
  }
  void clearInline() noexcept {
    std::memset(raw_, 0, sizeof raw_);
    raw_[kFlag] = static_cast<char>(kInline);
  }
  void release() noexcept {
    if (onHeap()) delete[] heapPtr();
    clearInline();
  }
  void assignNew(std::string_view utf8) {
    if (utf8.size() <= kInline) {
      std::memset(raw_, 0, sizeof raw_);
      if (!utf8.empty()) std::memcpy(raw_, utf8.data(), utf8.size());
      raw_[kFlag] = static_cast<char>(kInline - utf8.size());
      return;
    }
    char* p = new char[utf8.size()];
    std::memcpy(p, utf8.data(), utf8.size());
    const auto len = static_cast<std::uint32_t>(utf8.size());
    std::memcpy(raw_, &p, sizeof p);
    std::memcpy(raw_ + sizeof(char*), &len, sizeof len);
    raw_[kFlag] = static_cast<char>(kHeapMark);
  }

  alignas(8) char raw_[16];
};

static_assert(sizeof(TCellText) == 16);
