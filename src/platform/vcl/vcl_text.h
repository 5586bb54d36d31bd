// The toolkit's text: a zero-terminated text on the heap that its owner copies on
// assignment and frees when it goes. Captions, edit texts, the dialog's file name and
// the texts the wizard composes for them are VclText, so that the installer links no
// std::string: each of those calls inlined the library's short-string code (a few
// hundred bytes at every site that builds or copies a text). A failed allocation ends
// the program through the toolkit's fatal error, as the C++ library's did.
#pragma once
#include <cstddef>
#include <cstring>

class VclText {
 public:
  VclText() = default;
  VclText(const char* text);  // implicit: a literal reads as a text
  VclText(const char* text, size_t length) { Assign(text, length); }
  VclText(const VclText& other);
  // From any string class with c_str() and size() (the tests' std::string): a template,
  // so the toolkit itself includes none.
  template <class S, class = decltype(static_cast<const char*>(static_cast<const S*>(nullptr)->c_str())),
            class = decltype(static_cast<size_t>(static_cast<const S*>(nullptr)->size()))>
  VclText(const S& text) {  // implicit, as the tests pass a std::string
    Assign(text.c_str(), text.size());
  }
  VclText(VclText&& other) noexcept : text_(other.text_), length_(other.length_) {
    other.text_ = "";
    other.length_ = 0;
  }
  VclText& operator=(const VclText& other);
  VclText& operator=(VclText&& other) noexcept;
  VclText& operator=(const char* text);
  ~VclText();

  // To any string class made from a pointer and a length (the tests' std::string).
  template <class S, class = decltype(S(static_cast<const char*>(nullptr), size_t{}))>
  operator S() const {  // implicit: converts back as it converts from one
    return S(c_str(), size());
  }

  const char* c_str() const { return text_; }
  const char* data() const { return text_; }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](size_t i) const { return text_[i]; }

  // Replaces the text with length bytes of text (which may lie inside this one).
  void Assign(const char* text, size_t length);
  // Adds length bytes of text at the end.
  VclText& Append(const char* text, size_t length);
  VclText& operator+=(const char* text) { return Append(text, std::strlen(text)); }
  VclText& operator+=(const VclText& text) { return Append(text.c_str(), text.size()); }
  VclText& operator+=(char c) { return Append(&c, 1); }

 private:
  // Owned while length_ > 0; an empty text is a literal "", so that c_str() never
  // answers null.
  const char* text_ = "";
  size_t length_ = 0;
};

inline VclText operator+(VclText left, const char* right) { return left += right; }
inline VclText operator+(VclText left, const VclText& right) { return left += right; }
inline VclText operator+(VclText left, char right) { return left += right; }
inline VclText operator+(const char* left, const VclText& right) { return VclText(left) += right; }

inline bool operator==(const VclText& left, const char* right) {
  return std::strcmp(left.c_str(), right) == 0;
}
inline bool operator==(const VclText& left, const VclText& right) {
  return left.size() == right.size() && std::memcmp(left.c_str(), right.c_str(), left.size()) == 0;
}
inline bool operator!=(const VclText& left, const char* right) { return !(left == right); }

// A comparison with any string class that has c_str() (the tests' std::string), and its
// printing on a stream: templates, so the toolkit itself includes neither.
template <class S, class = decltype(static_cast<const char*>(static_cast<const S*>(nullptr)->c_str()))>
bool operator==(const VclText& left, const S& right) {
  return std::strcmp(left.c_str(), right.c_str()) == 0;
}
template <class S, class = decltype(static_cast<const char*>(static_cast<const S*>(nullptr)->c_str()))>
bool operator==(const S& left, const VclText& right) {
  return right == left;
}
template <class Stream, class = decltype(static_cast<Stream*>(nullptr)->write("", 0))>
Stream& operator<<(Stream& out, const VclText& text) {
  out.write(text.c_str(), static_cast<long>(text.size()));
  return out;
}
