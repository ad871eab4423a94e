#include "command_line.h"

#include <limits>

#include "faults.h"

namespace tavlora {
namespace {

// Reads plain decimal digits, without sign or spaces. At most 19 digits are taken, since the
// largest such number, just under 10^19, still fits in 64 bits, so the loop cannot overflow and
// max can be checked afterwards. Leading zeros count towards the 19. On failure out keeps its old
// value.
bool ParseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > max) return false;
  out = value;
  return true;
}

// Bytes, optionally with a K, M or G suffix (powers of 1024).
bool ParseBytes(std::string text, std::uint64_t& out) {
  // The text is a copy, so the suffix can be cut off before the digits are parsed. For "160M" the
  // unit is 1048576, the digits give 160 and out becomes 167772160. A lone "M" leaves an empty
  // text, which ParseUnsigned refuses.
  std::uint64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k': case 'K': unit = 1ull << 10; break;
      case 'm': case 'M': unit = 1ull << 20; break;
      case 'g': case 'G': unit = 1ull << 30; break;
      default: break;
    }
    if (unit != 1) text.pop_back();
  }
  std::uint64_t value = 0;
  // Dividing the limit by the unit caps the product at 2^40 bytes whatever the suffix, so the
  // multiplication below cannot overflow: with G the number may be at most 1024. Zero is refused.
  if (!ParseUnsigned(text, (1ull << 40) / unit, value) || value == 0) return false;
  out = value * unit;
  return true;
}

// Accepts lower-case letters, digits, hyphens and dots, with at least one dot inside the name.
// Leading, trailing and doubled dots are refused because they would make empty labels. Upper case
// is refused, not converted.
bool IsValidDomain(const std::string& d) {
  if (d.empty() || d.size() > 200 || d.front() == '.' || d.back() == '.' || d.find('.') == std::string::npos ||
      d.find("..") != std::string::npos) {
    return false;
  }
  for (char c : d) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  }
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: tavlora-service [options]\n"
         "  --port N            listen on 127.0.0.1:N (default: a free port)\n"
         "  --port-file FILE    write the chosen port to FILE\n"
         "  --domain NAME       service domain (default tavlora.test)\n"
         "  --store DIR         keep uploads in DIR, with an index that a restart reads\n"
         "                      (default: a temporary folder)\n"
         "  --static DIR        files served for paths no endpoint has, and transloaded\n"
         "                      from other service-domain URLs\n"
         "  --log FILE          append one line per request to FILE\n"
         "  --max-body BYTES    largest request body, K/M/G suffixes allowed (default 160M)\n"
         "  --fault PATH=MODE   answer PATH wrongly: notxml, empty, noimage, thumbcaps,\n"
         "                      delay:MS, drop, 500; hostile answers huge:BYTES, deep:N,\n"
         "                      links:N, longlink:BYTES, quotelink, anglelink, scriptlink,\n"
         "                      trickle:MS, cookies:N, foreigncookies;\n"
         "                      append @K for the next K requests only;\n"
         "                      MODE@K,MODE... answers request by request (ok: normally)\n"
         "  --convert PROGRAM   thumbnail program (default convert)\n"
         "  --thumb-size N      longer side of thumbnails in pixels (default 150)\n"
         "  --no-small-thumbs   no thumbnail for pictures that already fit in one\n"
         "  --any-host          serve every endpoint on every host of the domain\n"
         "The first line on standard output is \"listening 127.0.0.1:PORT\".\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  Settings& s = cl.settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_value = false;
    auto eq = name.find('=');
    // Splits at the first equals sign only, so "--fault=/a=500" gives the name "--fault" and the
    // value "/a=500". Arguments that do not start with two dashes are left whole.
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    // Takes the value after the equals sign if there was one, even an empty one, and otherwise the
    // next argument, whatever it looks like. It moves i on, so the loop does not read that value
    // as an option. At the end of the list it sets the error and the caller returns.
    auto need_value = [&]() {
      if (has_value) return true;
      if (i + 1 >= args.size()) {
        cl.error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    std::uint64_t number = 0;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a later bad argument can leave help set together with an
      // error.
      cl.help = true;
    } else if (name == "--any-host") {
      s.any_host = true;
    } else if (name == "--no-small-thumbs") {
      s.thumbs_of_small = false;
    } else if (name == "--port") {
      if (!need_value()) return cl;
      if (!ParseUnsigned(value, 65535, number)) {
        cl.error = "bad port: " + value;
        return cl;
      }
      s.port = static_cast<int>(number);
    } else if (name == "--port-file") {
      if (!need_value()) return cl;
      s.port_file = value;
    } else if (name == "--domain") {
      if (!need_value()) return cl;
      if (!IsValidDomain(value)) {
        cl.error = "bad domain (lower-case name with a dot expected): " + value;
        return cl;
      }
      s.domain = value;
    } else if (name == "--store") {
      if (!need_value()) return cl;
      s.store_dir = value;
    } else if (name == "--static") {
      if (!need_value()) return cl;
      s.static_dir = value;
    } else if (name == "--log") {
      if (!need_value()) return cl;
      s.log_file = value;
    } else if (name == "--max-body") {
      if (!need_value()) return cl;
      if (!ParseBytes(value, number)) {
        cl.error = "bad byte count: " + value;
        return cl;
      }
      s.max_body = number;
    } else if (name == "--fault") {
      if (!need_value()) return cl;
      if (!ParseFaultRule(value)) {
        cl.error = "bad fault rule (PATH=MODE[@K][,MODE[@K]]... expected): " + value;
        return cl;
      }
      // Rules add up when the option is repeated, whereas a repeated single-value option replaces
      // the earlier value.
      s.faults.push_back(value);
    } else if (name == "--convert") {
      if (!need_value()) return cl;
      if (value.empty()) {
        cl.error = "empty thumbnail program";
        return cl;
      }
      s.convert_program = value;
    } else if (name == "--thumb-size") {
      if (!need_value()) return cl;
      if (!ParseUnsigned(value, 4096, number) || number == 0) {
        cl.error = "bad thumbnail size: " + value;
        return cl;
      }
      s.thumb_size = static_cast<int>(number);
    } else {
      cl.error = "unknown option: " + args[i];
      return cl;
    }
  }
  cl.ok = true;
  return cl;
}

}  // namespace tavlora
