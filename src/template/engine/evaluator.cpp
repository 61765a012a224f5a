/*
 * Renders a compiled template by walking its statement and expression trees directly, writing into
 * a caller's string. A Renderer holds all state of one render: the current template, the frame
 * chain for variable lookup, the module frame that new macros close over, the output target, the
 * step budget and call depth, and the modules, include frames, templates and namespaces that must
 * outlive the statements using them. Macro calls, imports and includes save these pointers, switch
 * them to the callee's and restore them afterwards, while set blocks and macros redirect output
 * into local buffers. Any failure throws, and run_template turns it into an error result.
 */
#include "template/engine/evaluator.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

#include "template/engine/escape.h"
#include "template/engine/operators.h"
#include "template/engine/stack_floor.h"

namespace mivora::template_engine {

namespace {

// Thrown inside the evaluator only; run_template turns it into a Result. Every failure
// ends the whole render, so nothing below restores state on the way out.
struct Failure {
  Error error;
};

// One scope of variables. Lookups walk the parent chain; the module frame of the main
// template also sees the render's context.
struct Frame {
  Frame* parent = nullptr;
  // Set only on the render's root frame; lookup consults it after that frame's own variables, and
  // only when it is a map.
  const Value* context = nullptr;
  // Kept in insertion order and searched linearly; the names are views, so the text they point
  // into must outlive the frame.
  std::vector<std::pair<std::string_view, Value>> vars;

  Value* find_local(std::string_view name) {
    // Names are short and mostly differ in length or first letter: check those before
    // comparing bytes.
    for (auto& [k, v] : vars)
      if (same_text(k, name)) return &v;
    return nullptr;
  }
  // Overwrites an existing binding of this frame in place instead of adding a second entry for the
  // name.
  void set(std::string_view name, Value v) {
    if (Value* p = find_local(name)) *p = std::move(v);
    else vars.emplace_back(name, std::move(v));
  }
};

// A macro closes over the top-level frame of the template that defined it (its module), so
// it sees that template's macros and imports (recursion included) wherever it is called.
// Module frames live until the render ends, so the pointer cannot dangle.
struct MacroObject final : Object {
  const MacroStmt* node;
  const Template* tmpl;
  Frame* module;
};

// One imported template per render: its top-level frame holds what it exports, and ready stays
// false while its body still runs, which is how an import cycle is detected.
struct Module {
  std::shared_ptr<const Template> tmpl;
  std::unique_ptr<Frame> frame;
  bool ready = false;
};

class Renderer {
 public:
  // fuel_ is initialised from limits_, the copy, which works because limits_ is declared before
  // fuel_; the copy also keeps the limits fixed for this render even if set_limits is called
  // meanwhile.
  Renderer(Environment& env, std::string& out)
      : env_(env), limits_(env.limits()), out_(&out), fuel_(limits_.fuel), stack_floor_(thread_stack_floor()) {}

  void render_main(const Template& tmpl, const Value& context) {
    // The root frame lives on this function's stack and is the main template's module frame, so
    // macros defined at its top level stay valid for the whole render.
    Frame root;
    root.context = &context;
    tmpl_ = &tmpl;
    frame_ = &root;
    module_ = &root;
    exec_body(tmpl.body());
  }

 private:
  // ------------------------------------------------------------------ failures

  [[noreturn]] void fail(std::uint32_t line, ErrorKind kind, std::string detail) {
    throw Failure{Error{kind, std::move(detail), tmpl_->name(), line}};
  }
  [[noreturn]] void fail(std::uint32_t line, Error e) {
    // An error that already names a template keeps its own place; only errors without one get this
    // template and line.
    if (e.name.empty()) {
      e.name = tmpl_->name();
      e.line = line;
    }
    throw Failure{std::move(e)};
  }
  void spend(std::uint32_t line) {
    // Post-decrement: with fuel 2 the first two calls pass (2 to 1, 1 to 0) and the third finds 0
    // and fails, so fuel counts allowed steps. Output size is checked after the fact, so output
    // may pass max_output by what the last step wrote.
    if (limits_.fuel && fuel_-- == 0) fail(line, ErrorKind::LimitExceeded, "render took too many steps");
    if (limits_.max_output && out_->size() > limits_.max_output)
      fail(line, ErrorKind::LimitExceeded, "output is too large");
  }
  // Work proportional to what an operation built: a step per list element, per KB of text.
  // Keeps renders with a step budget short even when each step builds big values.
  void spend_bulk(std::size_t units, std::uint32_t line) {
    if (!limits_.fuel) return;
    // Failing before subtracting keeps fuel_ from wrapping below zero; using up exactly the rest
    // is allowed.
    if (units > fuel_) fail(line, ErrorKind::LimitExceeded, "render took too many steps");
    fuel_ -= units;
  }
  void spend_for(const Value& v, std::uint32_t line) {
    if (!limits_.fuel) return;
    // Integer division: a 3000-byte string costs 2 steps, a 40-item list 2, and anything under 1
    // KB or 16 items costs nothing.
    if (v.is_string()) spend_bulk(v.str().size() / 1024, line);
    else if (v.is_list()) spend_bulk(v.items().size() / 16, line);
  }
  // Every macro call may hold blocks and expressions nested as deep as the parser allows,
  // and frames are several times bigger in sanitizer builds, so the call-depth limit alone
  // does not keep a render within the thread's stack. Every body (of a block, a macro, an
  // included or imported template) checks how much stack is left and ends the render the
  // way the depth limit would; what one statement nests below that is bounded by the parser
  // and fits in the reserve that thread_stack_floor keeps.
  void check_stack(std::uint32_t line) {
    // The check treats the stack as growing toward lower addresses: the render ends once this
    // frame lies below the floor.
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_floor_)
      fail(line, ErrorKind::LimitExceeded, "calls nest too deeply");
  }
  void check_string(std::size_t size, std::uint32_t line) {
    if (size > limits_.max_string) fail(line, ErrorKind::LimitExceeded, "text is too long");
  }

  // ------------------------------------------------------------------ output

  void write_value(const Value& v) {
    switch (v.kind()) {
      case ValueKind::Undefined: return;
      case ValueKind::String:
        // Strings marked safe, such as macro results and set blocks of an escaping template, are
        // written unescaped.
        if (tmpl_->autoescape() && !v.is_safe()) append_html_escaped(*out_, v.str());
        else out_->append(v.str());
        return;
      case ValueKind::Int: {
        // 24 bytes hold any 64-bit integer in decimal, sign included, so to_chars cannot run out
        // of room; digits and '-' never need escaping.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v.as_int());
        out_->append(buf, r.ptr);
        return;
      }
      // Other kinds are turned into text, which is escaped as a whole when the template escapes,
      // with no safe check.
      default: {
        std::string text;
        append_value_text(text, v, env_.float_formatter());
        if (tmpl_->autoescape()) append_html_escaped(*out_, text);
        else out_->append(text);
      }
    }
  }

  std::string to_text(const Value& v) {
    if (v.is_string()) return std::string(v.str());
    std::string s;
    append_value_text(s, v, env_.float_formatter());
    return s;
  }

  // ------------------------------------------------------------------ statements

  void exec_body(const Body& body) {
    // The stack is checked once per body, on entry, with the first statement's line; an empty body
    // needs no check.
    if (!body.empty()) check_stack(body.front()->line);
    for (const auto& s : body) exec(*s);
  }

  void exec(const Stmt& s) {
    switch (s.kind) {
      case StmtKind::Text: out_->append(static_cast<const TextStmt&>(s).text); return;
      case StmtKind::Output: write_value(eval(*static_cast<const OutputStmt&>(s).expr)); return;
      case StmtKind::If: {
        const auto& x = static_cast<const IfStmt&>(s);
        // Branches are tried in order; only the first truthy one runs, and otherwise runs only
        // when none did.
        for (const auto& [cond, body] : x.branches) {
          if (eval(*cond).truthy()) {
            exec_body(body);
            return;
          }
        }
        exec_body(x.otherwise);
        return;
      }
      case StmtKind::For: exec_for(static_cast<const ForStmt&>(s)); return;
      case StmtKind::Set: {
        const auto& x = static_cast<const SetStmt&>(s);
        Value v = eval(*x.value);
        if (x.targets.size() == 1) frame_->set(x.targets[0], std::move(v));
        else unpack(x.targets, v, *frame_, x.line);
        return;
      }
      case StmtKind::SetAttr: {
        const auto& x = static_cast<const SetAttrStmt&>(s);
        // lookup returns a copy, but the copy refers to the same namespace object, so setting the
        // attribute changes the namespace every holder sees.
        Value target = lookup(x.object);
        if (target.kind() != ValueKind::Namespace)
          fail(x.line, ErrorKind::InvalidOperation,
               "cannot assign attribute on a " + std::string(target.kind_name()) + " (only on a namespace)");
        target.ns()->set(x.attr, eval(*x.value));
        return;
      }
      case StmtKind::SetBlock: {
        const auto& x = static_cast<const SetBlockStmt&>(s);
        // Output is redirected into a local buffer; the result counts as safe when this template
        // escapes, because what the body wrote is already escaped.
        std::string buf;
        std::string* saved = out_;
        out_ = &buf;
        exec_body(x.body);
        out_ = saved;
        frame_->set(x.target, Value::from_string(std::move(buf), tmpl_->autoescape()));
        return;
      }
      case StmtKind::Macro: {
        const auto& x = static_cast<const MacroStmt&>(s);
        // The macro remembers the current template and module frame, not the frame it is defined
        // in, so a macro defined inside a loop or another macro does not see that scope's
        // variables.
        auto* m = new MacroObject;
        m->node = &x;
        m->tmpl = tmpl_;
        m->module = module_;
        frame_->set(x.name, Value::from_object(ValueKind::Macro, m));
        return;
      }
      case StmtKind::FromImport: {
        const auto& x = static_cast<const FromImportStmt&>(s);
        Module& m = load_module(*x.template_name, x.line);
        for (const auto& [name, alias] : x.names) {
          // Only names bound at the imported template's top level can be taken; the alias receives
          // a copy of the value.
          Value* v = m.frame->find_local(name);
          if (!v)
            fail(x.line, ErrorKind::InvalidOperation,
                 "template \"" + m.tmpl->name() + "\" does not export \"" + name + "\"");
          frame_->set(alias, *v);
        }
        return;
      }
      case StmtKind::Import: {
        const auto& x = static_cast<const ImportStmt&>(s);
        Module& m = load_module(*x.template_name, x.line);
        std::vector<std::pair<Value, Value>> entries;
        // Every top-level variable of the module becomes an entry of one map bound to the alias,
        // so alias.name reads it.
        for (const auto& [k, v] : m.frame->vars) entries.emplace_back(Value::from_string_view(k), v);
        frame_->set(x.alias, Value::from_map(std::move(entries)));
        return;
      }
      case StmtKind::Include: exec_include(static_cast<const IncludeStmt&>(s)); return;
    }
  }

  // Items of an iterable value: a list's items, a map's keys (sorted), a string's
  // characters; undefined iterates as nothing.
  std::span<const Value> iterate(const Value& v, std::vector<Value>& storage, std::uint32_t line) {
    switch (v.kind()) {
      case ValueKind::List: return v.items();
      // Undefined yields the empty storage, so looping over a missing variable runs no body and
      // goes to the else branch.
      case ValueKind::Undefined: return storage;
      case ValueKind::Map:
        storage.reserve(v.map().entries.size());
        for (const auto& [k, item] : v.map().entries) storage.push_back(k);
        return storage;
      case ValueKind::String: {
        std::string_view s = v.str();
        for (std::size_t i = 0; i < s.size();) {
          std::size_t n = 1;
          while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
          storage.push_back(Value::from_string(std::string(s.substr(i, n))));
          i += n;
        }
        return storage;
      }
      default: fail(line, ErrorKind::InvalidOperation, std::string("cannot iterate over a ") + v.kind_name());
    }
  }

  void unpack(const std::vector<std::string>& targets, const Value& v, Frame& frame, std::uint32_t line) {
    std::vector<Value> storage;
    auto items = iterate(v, storage, line);
    // Example: set a, b = [1, 2, 3] fails with "cannot unpack 3 values into 2 names"; a string
    // unpacks by characters, so "ab" fills two names.
    if (items.size() != targets.size())
      fail(line, ErrorKind::InvalidOperation,
           "cannot unpack " + std::to_string(items.size()) + " values into " + std::to_string(targets.size()) +
               " names");
    for (std::size_t i = 0; i < targets.size(); ++i) frame.set(targets[i], items[i]);
  }

  void exec_for(const ForStmt& s) {
    Value iterable = eval(*s.iterable);
    std::vector<Value> storage;
    std::span<const Value> items = iterate(iterable, storage, s.line);

    // The loop gets its own frame, so the loop variable, the loop object and any set inside the
    // body disappear when the loop ends.
    Frame frame;
    frame.parent = frame_;
    Frame* saved = frame_;
    frame_ = &frame;
    auto* loop = new LoopObject;
    frame.vars.emplace_back("loop", Value::from_object(ValueKind::Loop, loop));
    bool single = s.targets.size() == 1;
    // The single target sits at vars[1], right after loop, which lets each iteration overwrite it
    // by index instead of searching.
    if (single) frame.vars.emplace_back(s.targets[0], Value());

    std::vector<Value> filtered;
    // The filter runs as a separate pass with the target bound to each candidate, so loop.length
    // and loop.index0 count only the items that pass.
    if (s.filter) {
      for (const auto& item : items) {
        spend(s.line);
        if (single) frame.vars[1].second = item;
        else unpack(s.targets, item, frame, s.line);
        if (eval(*s.filter).truthy()) filtered.push_back(item);
      }
      // items now views filtered, which lives until the end of this function.
      items = filtered;
    }

    loop->length = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Every iteration costs a step on top of the step per candidate spent by the filter pass.
      spend(s.line);
      loop->index0 = i;
      if (single) frame.vars[1].second = items[i];
      else unpack(s.targets, items[i], frame, s.line);
      exec_body(s.body);
    }
    // The frame is restored first, so the else branch runs in the enclosing scope; it runs when no
    // item remained after filtering.
    frame_ = saved;
    if (items.empty()) exec_body(s.otherwise);
  }

  // Runs a template's top level once per render and keeps its frame, whose names
  // {% from %} and {% import %} take.
  Module& load_module(const Expr& name_expr, std::uint32_t line) {
    Value name = eval(name_expr);
    if (!name.is_string()) fail(line, ErrorKind::InvalidOperation, "template name must be a string");
    std::string key(name.str());
    auto it = modules_.find(key);
    if (it != modules_.end()) {
      // The module is registered before its body runs, so a cycle (a imports b, b imports a) finds
      // a not ready and fails instead of recursing; a finished module is reused, so a template's
      // top level runs once per render however often it is imported.
      if (!it->second->ready) fail(line, ErrorKind::InvalidOperation, "template \"" + key + "\" imports itself");
      return *it->second;
    }
    auto tmpl = fetch(key, line);
    auto module = std::make_unique<Module>();
    module->tmpl = tmpl;
    module->frame = std::make_unique<Frame>();
    Module& m = *module;
    modules_.emplace(key, std::move(module));

    enter_call(line);
    std::string discard;
    const Template* saved_tmpl = tmpl_;
    Frame* saved_frame = frame_;
    Frame* saved_module = module_;
    std::string* saved_out = out_;
    tmpl_ = tmpl.get();
    // The module frame has no parent and no context, so an imported template sees only its own
    // names and the globals, never the importer's variables.
    frame_ = m.frame.get();
    module_ = m.frame.get();
    // Whatever the module's top level prints is thrown away.
    out_ = &discard;
    exec_body(tmpl->body());
    tmpl_ = saved_tmpl;
    frame_ = saved_frame;
    module_ = saved_module;
    out_ = saved_out;
    --call_depth_;
    m.ready = true;
    return m;
  }

  std::shared_ptr<const Template> fetch(const std::string& name, std::uint32_t line) {
    auto t = env_.get_template(name);
    if (!t) fail(line, t.error());
    return *t;
  }

  void exec_include(const IncludeStmt& s) {
    Value name = eval(*s.template_name);
    if (!name.is_string()) fail(s.line, ErrorKind::InvalidOperation, "template name must be a string");
    auto t = env_.get_template(name.str());
    if (!t) {
      // ignore missing only skips a template that cannot be found; a syntax or other error in a
      // found template still fails.
      if (s.ignore_missing && t.error().kind == ErrorKind::TemplateNotFound) return;
      fail(s.line, t.error());
    }
    // kept_ holds the template for the rest of the render, since macros it defines point at its
    // statements.
    kept_.push_back(*t);
    // The included template sees the variables visible here; its own top level is a
    // frame of the render, so macros it defines stay valid.
    auto frame = std::make_unique<Frame>();
    frame->parent = frame_;
    Frame* f = frame.get();
    include_frames_.push_back(std::move(frame));
    enter_call(s.line);
    const Template* saved_tmpl = tmpl_;
    Frame* saved_frame = frame_;
    Frame* saved_module = module_;
    tmpl_ = t->get();
    frame_ = f;
    module_ = f;
    // Output goes straight to the current target, unlike an import's.
    exec_body((*t)->body());
    tmpl_ = saved_tmpl;
    frame_ = saved_frame;
    module_ = saved_module;
    --call_depth_;
  }

  void enter_call(std::uint32_t line) {
    // Depth rises before the check, so with max_call_depth 500 the 501st nested call fails; each
    // call also costs one step.
    if (++call_depth_ > limits_.max_call_depth) fail(line, ErrorKind::LimitExceeded, "calls nest too deeply");
    spend(line);
  }

  // ------------------------------------------------------------------ expressions

  Value lookup(std::string_view name) {
    // Innermost frame first: for each frame its variables, then its context when it has one;
    // globals come last, and a name found nowhere is undefined rather than an error.
    for (Frame* f = frame_; f; f = f->parent) {
      if (Value* v = f->find_local(name)) return *v;
      if (f->context && f->context->is_map())
        if (const Value* v = f->context->map().find(name)) return *v;
    }
    if (const Value* g = env_.find_global(name)) return *g;
    return {};
  }

  CallArgs eval_args(const Args& a) {
    CallArgs args;
    args.positional.reserve(a.positional.size());
    for (const auto& e : a.positional) args.positional.push_back(eval(*e));
    for (const auto& [k, e] : a.keyword) args.keyword.emplace_back(k, eval(*e));
    return args;
  }

  Value eval(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Const: return static_cast<const ConstExpr&>(e).value;
      case ExprKind::Name: return lookup(static_cast<const NameExpr&>(e).name);
      case ExprKind::Attr: {
        const auto& x = static_cast<const AttrExpr&>(e);
        return eval(*x.object).attr(x.name);
      }
      case ExprKind::Item: {
        const auto& x = static_cast<const ItemExpr&>(e);
        Value obj = eval(*x.object);
        return obj.item(eval(*x.key));
      }
      case ExprKind::Not: return Value::from_bool(!eval(*static_cast<const UnaryExpr&>(e).operand).truthy());
      case ExprKind::Neg:
      case ExprKind::Pos: return eval_unary(static_cast<const UnaryExpr&>(e));
      case ExprKind::And: {
        const auto& x = static_cast<const BinaryExpr&>(e);
        Value l = eval(*x.left);
        // and/or return one of their operands, not a bool, and skip the right side when the left
        // decides: 0 or "x" gives "x", and 0 and f() gives 0 without calling f.
        if (!l.truthy()) return l;
        return eval(*x.right);
      }
      case ExprKind::Or: {
        const auto& x = static_cast<const BinaryExpr&>(e);
        Value l = eval(*x.left);
        if (l.truthy()) return l;
        return eval(*x.right);
      }
      case ExprKind::Binary: {
        const auto& x = static_cast<const BinaryExpr&>(e);
        Value l = eval(*x.left);
        Value r = eval(*x.right);
        Value result = binary(x.op, l, r, x.line);
        spend_for(result, x.line);
        return result;
      }
      case ExprKind::Compare: return eval_compare(static_cast<const CompareExpr&>(e));
      case ExprKind::Cond: {
        const auto& x = static_cast<const CondExpr&>(e);
        if (eval(*x.cond).truthy()) return eval(*x.then);
        if (x.otherwise) return eval(*x.otherwise);
        return {};
      }
      case ExprKind::Test: {
        const auto& x = static_cast<const TestExpr&>(e);
        Value subject = eval(*x.subject);
        CallArgs args = eval_args(x.args);
        auto r = x.test->fn(subject, args);
        if (!r) fail(x.line, std::move(r.error()));
        // A negated test (is not) flips the result by comparing it with the flag.
        return Value::from_bool(*r != x.negated);
      }
      case ExprKind::Filter: {
        const auto& x = static_cast<const FilterExpr&>(e);
        Value subject = eval(*x.subject);
        CallArgs args = eval_args(x.args);
        FilterState state = here();
        auto r = x.filter->fn(state, subject, args);
        // Errors from filters and tests take this line unless they already name a place.
        if (!r) fail(x.line, std::move(r.error()));
        spend_for(*r, x.line);
        return std::move(*r);
      }
      case ExprKind::Call: return eval_call(static_cast<const CallExpr&>(e));
      case ExprKind::List: {
        const auto& x = static_cast<const ListExpr&>(e);
        std::vector<Value> items;
        items.reserve(x.items.size());
        for (const auto& i : x.items) items.push_back(eval(*i));
        Value v = Value::from_list(std::move(items));
        // Each literal list or map checks the depth of what it built, including values taken from
        // variables, against max_value_depth.
        check_depth(v, x.line);
        return v;
      }
      case ExprKind::Map: {
        const auto& x = static_cast<const MapExpr&>(e);
        std::vector<std::pair<Value, Value>> entries;
        entries.reserve(x.entries.size());
        for (const auto& [k, val] : x.entries) {
          Value key = eval(*k);
          if (!key.is_string())
            fail(k->line, ErrorKind::InvalidOperation, std::string("map keys must be strings, not ") + key.kind_name());
          entries.emplace_back(std::move(key), eval(*val));
        }
        Value v = Value::from_map(std::move(entries));
        check_depth(v, x.line);
        return v;
      }
    }
    return {};
  }

  void check_depth(const Value& v, std::uint32_t line) {
    if (v.nesting_depth() > limits_.max_value_depth) fail(line, ErrorKind::LimitExceeded, "value nests too deeply");
  }

  Value eval_call(const CallExpr& x) {
    Value callee = eval(*x.callee);
    switch (callee.kind()) {
      case ValueKind::Macro:
        return call_macro(*static_cast<const MacroObject*>(callee.object()), eval_args(x.args), x.line);
      case ValueKind::Function: {
        auto which = static_cast<const FunctionObject*>(callee.object())->which;
        CallArgs args = eval_args(x.args);
        return which == BuiltinFunction::Range ? call_range(args, x.line) : call_namespace(args, x.line);
      }
      case ValueKind::Undefined:
        // A bare undefined name is reported as an unknown function; calling an undefined attribute
        // or item gets a generic error.
        if (x.callee->kind == ExprKind::Name)
          fail(x.line, ErrorKind::UnknownFunction,
               "'" + static_cast<const NameExpr&>(*x.callee).name + "' is undefined");
        fail(x.line, ErrorKind::InvalidOperation, "cannot call an undefined value");
      default: fail(x.line, ErrorKind::InvalidOperation, std::string("a ") + callee.kind_name() + " is not callable");
    }
  }

  Value call_macro(const MacroObject& m, CallArgs args, std::uint32_t line) {
    const MacroStmt& node = *m.node;
    const auto& params = node.params;
    // Too many positional arguments are refused before any depth or step is spent.
    if (args.positional.size() > params.size())
      fail(line, ErrorKind::TooManyArguments,
           "macro '" + node.name + "' takes at most " + std::to_string(params.size()) + " argument" +
               (params.size() == 1 ? "" : "s"));
    enter_call(line);
    Frame frame;
    // The parent is the defining template's module frame, not the caller's frame, so a macro sees
    // only its arguments, its module's names and the globals.
    frame.parent = m.module;
    frame.vars.reserve(params.size() + 2);
    std::vector<bool> bound(params.size(), false);
    for (std::size_t i = 0; i < args.positional.size(); ++i) {
      frame.vars.emplace_back(params[i].name, std::move(args.positional[i]));
      bound[i] = true;
    }
    for (auto& [k, v] : args.keyword) {
      std::size_t i = 0;
      while (i < params.size() && params[i].name != k) ++i;
      if (i == params.size())
        fail(line, ErrorKind::TooManyArguments,
             "macro '" + node.name + "' has no argument named '" + std::string(k) + "'");
      if (bound[i])
        fail(line, ErrorKind::InvalidOperation,
             "macro '" + node.name + "' got argument '" + std::string(k) + "' twice");
      frame.vars.emplace_back(params[i].name, std::move(v));
      bound[i] = true;
    }

    std::string buf;
    // output_hint remembers the largest output this macro has produced so later calls reserve
    // enough up front; it lives on the statement, so it grows across renders of the same compiled
    // template.
    buf.reserve(node.output_hint);
    const Template* saved_tmpl = tmpl_;
    Frame* saved_frame = frame_;
    Frame* saved_module = module_;
    std::string* saved_out = out_;
    tmpl_ = m.tmpl;
    frame_ = &frame;
    module_ = m.module;
    out_ = &buf;
    // Defaults are evaluated at call time, in the macro's scope, so they may refer to
    // the arguments before them.
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (bound[i]) continue;
      Value d = params[i].default_value ? eval(*params[i].default_value) : Value();
      frame.vars.emplace_back(params[i].name, std::move(d));
    }
    exec_body(node.body);
    node.output_hint = std::max(node.output_hint, buf.size());
    // Read before tmpl_ is restored, so the macro's own template decides, not the caller's.
    bool safe = tmpl_->autoescape();
    tmpl_ = saved_tmpl;
    frame_ = saved_frame;
    module_ = saved_module;
    out_ = saved_out;
    --call_depth_;
    // A macro of an escaping template already escaped what it printed: its result is
    // safe, so a caller never escapes it a second time.
    return Value::from_string(std::move(buf), safe);
  }

  std::int64_t int_arg(const Value& v, std::uint32_t line, const char* what) {
    if (v.kind() == ValueKind::Int) return v.as_int();
    // Booleans count as 0 and 1; any other kind, floats included, fails.
    if (v.kind() == ValueKind::Bool) return v.as_bool();
    fail(line, ErrorKind::InvalidOperation, std::string(what) + " expects integers");
  }

  Value call_range(const CallArgs& args, std::uint32_t line) {
    if (!args.keyword.empty()) fail(line, ErrorKind::TooManyArguments, "range() takes no keyword arguments");
    std::size_t n = args.positional.size();
    if (n == 0) fail(line, ErrorKind::MissingArgument, "range() expects at least 1 argument");
    if (n > 3) fail(line, ErrorKind::TooManyArguments, "range() takes at most 3 arguments");
    std::int64_t start = 0, stop, step = 1;
    if (n == 1) {
      stop = int_arg(args.positional[0], line, "range()");
    } else {
      start = int_arg(args.positional[0], line, "range()");
      stop = int_arg(args.positional[1], line, "range()");
      if (n == 3) step = int_arg(args.positional[2], line, "range()");
    }
    if (step == 0) fail(line, ErrorKind::InvalidOperation, "range() step must not be zero");
    // Computed in 128 bits so stop - start cannot overflow for extreme 64-bit bounds. Ceiling
    // division: range(0, 10, 3) gives (10 - 0 + 3 - 1) / 3 = 4 items (0, 3, 6, 9); range(5, 0, -2)
    // gives (5 - 0 + 2 - 1) / 2 = 3 items (5, 3, 1); a range going the wrong way stays empty.
    __int128 count = 0;
    if (step > 0 && stop > start) count = ((__int128)stop - start + step - 1) / step;
    if (step < 0 && stop < start) count = ((__int128)start - stop - step - 1) / -step;
    if (count > kMaxRange) fail(line, ErrorKind::LimitExceeded, "range() would hold more than 1000000 numbers");
    // The size limit is checked before anything is reserved, and a step is spent per 16 numbers.
    spend_bulk(static_cast<std::size_t>(count) / 16, line);
    std::vector<Value> items;
    items.reserve(static_cast<std::size_t>(count));
    for (__int128 i = 0, v = start; i < count; ++i, v += step)
      items.push_back(Value::from_int(static_cast<std::int64_t>(v)));
    return Value::from_list(std::move(items));
  }

  Value call_namespace(const CallArgs& args, std::uint32_t line) {
    if (args.positional.size() > 1)
      fail(line, ErrorKind::TooManyArguments, "namespace() takes at most 1 positional argument");
    auto ns = std::make_unique<NamespaceObject>();
    if (!args.positional.empty()) {
      const Value& init = args.positional[0];
      if (!init.is_map()) fail(line, ErrorKind::InvalidOperation, "namespace() expects a map");
      // Entries from the map come first, then keyword arguments, which overwrite keys of the same
      // name.
      for (const auto& [k, v] : init.map().entries) ns->set(k.str(), v);
    }
    for (const auto& [k, v] : args.keyword) ns->set(k, v);
    NamespaceObject* raw = ns.get();
    // The namespace lives in namespaces_ until the render ends; the returned value only points at
    // it.
    namespaces_.push_back(std::move(ns));
    return Value::from_namespace(raw);
  }

  // ------------------------------------------------------------------ operators

  // The operators themselves live in operators.cpp; a failure there gets this line.
  template <class T>
  T take(Result<T> r, std::uint32_t line) {
    if (!r) fail(line, std::move(r.error()));
    return std::move(r).value();
  }

  // Uses the current template's escaping, so filters inside a macro see the macro's template
  // rather than the caller's.
  FilterState here() const { return FilterState{tmpl_->autoescape(), env_.float_formatter(), limits_.max_string}; }

  Value eval_unary(const UnaryExpr& x) { return take(apply_unary(x.kind == ExprKind::Neg, eval(*x.operand)), x.line); }

  Value binary(BinaryOp op, const Value& a, const Value& b, std::uint32_t line) {
    return take(apply_binary(op, a, b, here()), line);
  }

  Value eval_compare(const CompareExpr& x) {
    Value left = eval(*x.first);
    for (const auto& [op, expr] : x.rest) {
      Value right = eval(*expr);
      // Comparisons are checked pairwise and stop at the first false pair without evaluating later
      // operands: 1 < 3 < 2 checks 1 < 3, then 3 < 2, and gives false.
      if (!take(compare_values(op, left, right), x.line)) return Value::from_bool(false);
      left = std::move(right);
    }
    return Value::from_bool(true);
  }

  Environment& env_;
  const Limits limits_;
  // Switched to local buffers by set blocks, macros and imports, and restored afterwards.
  std::string* out_;
  const Template* tmpl_ = nullptr;
  Frame* frame_ = nullptr;
  // The frame that macros defined from here will close over; it differs from frame_ inside loops
  // and macro calls.
  Frame* module_ = nullptr;
  std::uint32_t call_depth_ = 0;
  std::uint64_t fuel_;
  std::uintptr_t stack_floor_;  // see check_stack
  std::unordered_map<std::string, std::unique_ptr<Module>> modules_;
  // Kept for the render because macros defined by an included template refer to its frame as their
  // module.
  std::vector<std::unique_ptr<Frame>> include_frames_;
  std::vector<std::shared_ptr<const Template>> kept_;
  // Every namespace of the render; values refer to them without counting.
  std::vector<std::unique_ptr<NamespaceObject>> namespaces_;
};

}  // namespace

// A Failure thrown anywhere in the render unwinds to here and becomes the returned error; the
// renderer and everything it owns are destroyed either way.
Result<Done> run_template(Environment& env, const Template& tmpl, const Value& context, std::string& out) {
  try {
    Renderer r(env, out);
    r.render_main(tmpl, context);
  } catch (Failure& f) {
    return std::move(f.error);
  }
  return Done{};
}

}  // namespace mivora::template_engine
