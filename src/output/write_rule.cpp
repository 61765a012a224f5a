#include "output/write_rule.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace mivora {

namespace {

std::mutex g_mutex;
std::vector<OutputWriteRule*> g_rules;
// Most runs have no rule: their writes need not take the lock to find that out.
std::atomic<std::size_t> g_count{0};

}  // namespace

OutputWriteRule::OutputWriteRule(std::filesystem::path base, WriteRule rule)
    : base_(std::move(base)), rule_(std::move(rule)) {
  const std::lock_guard lock(g_mutex);
  g_rules.push_back(this);
  g_count.store(g_rules.size(), std::memory_order_release);
}

OutputWriteRule::~OutputWriteRule() {
  const std::lock_guard lock(g_mutex);
  std::erase(g_rules, this);
  g_count.store(g_rules.size(), std::memory_order_release);
}

RuledWrite rule_for_write(const std::filesystem::path& base, std::string_view relative, std::string_view bytes) {
  if (g_count.load(std::memory_order_acquire) == 0) return {};
  const WriteRule* rule = nullptr;
  {
    const std::lock_guard lock(g_mutex);
    for (auto it = g_rules.rbegin(); it != g_rules.rend(); ++it) {
      if ((*it)->base_.native() == base.native()) {
        rule = &(*it)->rule_;
        break;
      }
    }
  }
  // The rule lives as long as the run that set it, which outlasts every write of the run.
  return rule != nullptr ? (*rule)(relative, bytes) : RuledWrite{};
}

}  // namespace mivora
