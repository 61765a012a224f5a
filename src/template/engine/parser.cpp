/*
 * Turns a token stream into a template's statement tree by recursive descent. Parser keeps one
 * cursor, pos_, into the tokens. Statement rules consume block tags and hand each block body to
 * parse_body, which stops on a closing word chosen by its caller. Expression rules descend from
 * the conditional through or, and, not, comparisons, + and -, ~, the multiplicative operators and
 * ** to signs, primaries, postfix access and filters or tests. DepthGuard counts the guarded rules
 * in progress and done() the height of each built node, both against max_nesting; every error is
 * thrown as Failure and becomes the Result of parse_template.
 */
#include "template/engine/parser.h"

#include <algorithm>
#include <initializer_list>

#include "template/engine/environment.h"

namespace mivora::template_engine {

namespace {

// Carries an Error out of any depth of recursion; parse_template is the only place that catches
// it, so no parser method returns a failure by value.
struct Failure {
  Error error;
};

// Words that parse_primary refuses as the start of an expression and expect_identifier refuses as
// a name; true, false and none are checked separately because they are values.
bool is_keyword(std::string_view s) {
  return s == "and" || s == "or" || s == "not" || s == "in" || s == "is" || s == "if" || s == "else";
}

class Parser {
 public:
  // Keeps references to the tokens and the environment, so both must outlive the parser; the
  // nesting limit is read once here.
  Parser(const std::vector<Token>& tokens, std::string_view name, const Environment& env)
      : toks_(tokens), name_(name), env_(env), max_depth_(env.limits().max_nesting) {}

  // An empty list of end words means only the End token finishes the top-level body.
  Body run() {
    Body body = parse_body({});
    return body;
  }

 private:
  // Counts nesting on entry to recursive rules; refuses input nested beyond the limit.
  struct DepthGuard {
    Parser& p;
    // One level per guarded rule now on the call stack, block bodies and expressions alike, so
    // nested blocks and nested brackets draw on the same budget.
    explicit DepthGuard(Parser& parser) : p(parser) {
      if (++p.depth_ > p.max_depth_) p.fail("template nests too deeply");
    }
    // Runs on normal return and when a later failure unwinds the rule, so depth_ counts only rules
    // still running.
    ~DepthGuard() { --p.depth_; }
  };

  // Reports at the current token's line; fail_at serves errors that belong to a line saved
  // earlier, such as a statement's start or a node's line.
  [[noreturn]] void fail(std::string detail) { fail_at(cur().line, std::move(detail)); }
  [[noreturn]] void fail_at(std::uint32_t line, std::string detail, ErrorKind kind = ErrorKind::SyntaxError) {
    throw Failure{Error{kind, std::move(detail), std::string(name_), line}};
  }

  // Valid because next() never moves pos_ past the last token; parse_body stops only at an End
  // token, so the stream must be non-empty and end with End.
  const Token& cur() const { return toks_[pos_]; }
  // Clamps to the last token, so lookahead at the end of input sees End instead of reading out of
  // range.
  const Token& peek(std::size_t n = 1) const {
    std::size_t p = pos_ + n;
    return toks_[p < toks_.size() ? p : toks_.size() - 1];
  }
  // Returns the token it leaves; at the last token it stays put, so repeated calls at the end keep
  // returning End.
  const Token& next() {
    const Token& t = toks_[pos_];
    if (pos_ + 1 < toks_.size()) ++pos_;
    return t;
  }
  bool is_op(std::string_view op) const { return cur().kind == TokenKind::Op && cur().text == op; }
  bool is_name(std::string_view n) const { return cur().kind == TokenKind::Name && cur().text == n; }
  bool skip_op(std::string_view op) {
    if (!is_op(op)) return false;
    next();
    return true;
  }
  bool skip_name(std::string_view n) {
    if (!is_name(n)) return false;
    next();
    return true;
  }

  // Tokens with text are quoted, e.g. 'endfor'; structural tokens such as the end of a block are
  // named by token_kind_text.
  std::string describe(const Token& t) const {
    switch (t.kind) {
      case TokenKind::Name:
      case TokenKind::Op:
      case TokenKind::Int:
      case TokenKind::Float:
      case TokenKind::String: return "'" + std::string(t.text) + "'";
      default: return token_kind_text(t.kind);
    }
  }
  [[noreturn]] void unexpected(std::string_view expected) {
    fail("unexpected " + describe(cur()) + ", expected " + std::string(expected));
  }
  void expect_op(std::string_view op) {
    if (!skip_op(op)) unexpected("'" + std::string(op) + "'");
  }
  void expect_block_end() {
    if (cur().kind != TokenKind::BlockEnd) unexpected("end of block");
    next();
  }
  // Refuses keywords and the literal names in both spellings, so `{% set true = 1 %}` fails with
  // "unexpected 'true', expected identifier".
  std::string expect_identifier() {
    if (cur().kind != TokenKind::Name) unexpected("identifier");
    std::string n(cur().text);
    if (is_keyword(n) || n == "true" || n == "false" || n == "none" || n == "True" || n == "False" || n == "None")
      fail("unexpected '" + n + "', expected identifier");
    next();
    return n;
  }

  // ---------------------------------------------------------------- statements

  // Statements up to a block whose first word is one of `ends` (left unconsumed, the
  // position is on that word), or the end of input when `ends` is empty.
  Body parse_body(std::initializer_list<std::string_view> ends) {
    // Each nested body costs one level of the shared nesting budget.
    DepthGuard guard(*this);
    Body body;
    while (true) {
      const Token& t = cur();
      switch (t.kind) {
        case TokenKind::End:
          // Inside a block, End lists every accepted word, e.g. "expected 'elif' or 'else' or
          // 'endif'".
          if (ends.size() == 0) return body;
          {
            std::string list;
            for (auto e : ends) {
              if (!list.empty()) list += " or ";
              list += "'" + std::string(e) + "'";
            }
            fail("unexpected end of template, expected " + list);
          }
        case TokenKind::Text:
          body.push_back(std::make_unique<TextStmt>(t.line, t.text));
          next();
          break;
        // The statement takes the line of the opening delimiter; t stays valid across next()
        // because it refers into the unchanging token vector.
        case TokenKind::VarStart: {
          next();
          auto e = parse_expression();
          if (cur().kind != TokenKind::VarEnd) unexpected("end of variable block");
          next();
          body.push_back(std::make_unique<OutputStmt>(t.line, std::move(e)));
          break;
        }
        case TokenKind::BlockStart: {
          // The closing word is tested before anything past BlockStart is consumed; only
          // BlockStart is eaten, so the caller reads the word with next() and picks its branch.
          const Token& word = peek();
          if (word.kind == TokenKind::Name)
            for (auto e : ends)
              if (word.text == e) {
                next();
                return body;
              }
          next();
          body.push_back(parse_statement());
          break;
        }
        // VarEnd, BlockEnd or any other stray token between tags ends up here.
        default: unexpected("template text or a tag");
      }
    }
  }

  StmtPtr parse_statement() {
    if (cur().kind != TokenKind::Name) unexpected("statement name");
    std::string_view word = cur().text;
    std::uint32_t line = cur().line;
    next();
    if (word == "if") return parse_if(line);
    if (word == "for") return parse_for(line);
    if (word == "set") return parse_set(line);
    if (word == "macro") return parse_macro(line);
    if (word == "from") return parse_from(line);
    if (word == "import") return parse_import(line);
    if (word == "include") return parse_include(line);
    // Closing and continuing words reach here only when the enclosing body does not accept them,
    // e.g. '{% endfor %}' inside an if body, so they get their own message; any word starting with
    // "end" counts.
    if (word.substr(0, 3) == "end" || word == "elif" || word == "else")
      fail_at(line, "unexpected '" + std::string(word) + "'");
    fail_at(line, "unknown statement '" + std::string(word) + "'");
  }

  // Each parse_body stops on elif, else or endif without consuming it, and next() at the top of
  // the loop reads that word. After else the body accepts only endif, so a later elif or second
  // else fails in parse_statement; the last branch handles endif.
  StmtPtr parse_if(std::uint32_t line) {
    auto stmt = std::make_unique<IfStmt>(line);
    auto cond = parse_expression();
    expect_block_end();
    auto body = parse_body({"elif", "else", "endif"});
    stmt->branches.emplace_back(std::move(cond), std::move(body));
    while (true) {
      std::string_view word = next().text;
      if (word == "elif") {
        auto c = parse_expression();
        expect_block_end();
        auto b = parse_body({"elif", "else", "endif"});
        stmt->branches.emplace_back(std::move(c), std::move(b));
      } else if (word == "else") {
        expect_block_end();
        stmt->otherwise = parse_body({"endif"});
      } else {
        expect_block_end();
        return stmt;
      }
    }
  }

  StmtPtr parse_for(std::uint32_t line) {
    auto stmt = std::make_unique<ForStmt>(line);
    stmt->targets.push_back(expect_identifier());
    while (skip_op(",")) stmt->targets.push_back(expect_identifier());
    if (!skip_name("in")) unexpected("'in'");
    // Conditionals are off so that `for x in xs if x` reads the if as the loop filter rather than
    // as `xs if x else ...`.
    stmt->iterable = parse_expression(false);
    if (skip_name("if")) stmt->filter = parse_expression(false);
    // recursive is not a keyword, so it is checked by name to give its own message.
    if (is_name("recursive")) fail("recursive loops are not supported");
    expect_block_end();
    stmt->body = parse_body({"else", "endfor"});
    // Consumes the word the body stopped on; after an else body the second next() consumes endfor,
    // so both paths end before the same closing BlockEnd.
    if (next().text == "else") {
      expect_block_end();
      stmt->otherwise = parse_body({"endfor"});
      next();
    }
    expect_block_end();
    return stmt;
  }

  // Three forms, chosen by the token after the first name: a dot gives `set ns.attr = v`, an
  // immediate block end gives `set name %}...{% endset`, otherwise `set a, b = v`, the only form
  // that takes a bare tuple such as `1, 2` on the right.
  StmtPtr parse_set(std::uint32_t line) {
    std::string first = expect_identifier();
    if (skip_op(".")) {
      auto stmt = std::make_unique<SetAttrStmt>(line);
      stmt->object = std::move(first);
      stmt->attr = expect_identifier();
      expect_op("=");
      stmt->value = parse_expression();
      expect_block_end();
      return stmt;
    }
    if (cur().kind == TokenKind::BlockEnd) {
      next();
      auto stmt = std::make_unique<SetBlockStmt>(line);
      stmt->target = std::move(first);
      stmt->body = parse_body({"endset"});
      // Consumes the endset word that parse_body stopped on.
      next();
      expect_block_end();
      return stmt;
    }
    auto stmt = std::make_unique<SetStmt>(line);
    stmt->targets.push_back(std::move(first));
    while (skip_op(",")) stmt->targets.push_back(expect_identifier());
    expect_op("=");
    stmt->value = parse_tuple_or_expression();
    expect_block_end();
    return stmt;
  }

  StmtPtr parse_macro(std::uint32_t line) {
    auto stmt = std::make_unique<MacroStmt>(line);
    stmt->name = expect_identifier();
    expect_op("(");
    bool seen_default = false;
    // A comma is needed only between parameters and one trailing comma is allowed, as in `m(a,
    // b,)`. Defaults must come last: `m(a, b=1, c)` fails at c, and a repeated name fails at once.
    while (!is_op(")")) {
      if (!stmt->params.empty()) expect_op(",");
      if (is_op(")")) break;
      MacroParam p;
      p.name = expect_identifier();
      for (const auto& q : stmt->params)
        if (q.name == p.name) fail("duplicate argument '" + p.name + "' in macro");
      if (skip_op("=")) {
        p.default_value = parse_expression();
        seen_default = true;
      } else if (seen_default) {
        fail("non-default argument follows default argument");
      }
      stmt->params.push_back(std::move(p));
    }
    // Consumes the ')' that ended the loop.
    next();
    expect_block_end();
    stmt->body = parse_body({"endmacro"});
    next();
    expect_block_end();
    return stmt;
  }

  // Accepts and drops `with context` or `without context`, only as a pair; a lone `with` is left
  // for expect_block_end to reject.
  void skip_context_clause() {
    if ((is_name("with") || is_name("without")) && peek().kind == TokenKind::Name && peek().text == "context") {
      next();
      next();
    }
  }

  StmtPtr parse_from(std::uint32_t line) {
    auto stmt = std::make_unique<FromImportStmt>(line);
    stmt->template_name = parse_expression();
    if (!skip_name("import")) unexpected("'import'");
    // Stopping at with/without lets a trailing comma precede the context clause; stopping before
    // any name leaves names empty, which fails.
    do {
      if (is_name("with") || is_name("without")) break;
      std::string name = expect_identifier();
      std::string alias = name;
      if (skip_name("as")) alias = expect_identifier();
      stmt->names.emplace_back(std::move(name), std::move(alias));
    } while (skip_op(","));
    if (stmt->names.empty()) unexpected("identifier");
    skip_context_clause();
    expect_block_end();
    return stmt;
  }

  StmtPtr parse_import(std::uint32_t line) {
    auto stmt = std::make_unique<ImportStmt>(line);
    stmt->template_name = parse_expression();
    // The alias is required.
    if (!skip_name("as")) unexpected("'as'");
    stmt->alias = expect_identifier();
    skip_context_clause();
    expect_block_end();
    return stmt;
  }

  StmtPtr parse_include(std::uint32_t line) {
    auto stmt = std::make_unique<IncludeStmt>(line);
    stmt->template_name = parse_expression();
    // Both words must be present and must come before any context clause; a lone `ignore` remains
    // and fails at expect_block_end.
    if (is_name("ignore") && peek().kind == TokenKind::Name && peek().text == "missing") {
      next();
      next();
      stmt->ignore_missing = true;
    }
    skip_context_clause();
    expect_block_end();
    return stmt;
  }

  // ---------------------------------------------------------------- expressions

  static std::uint32_t depth_of(const ExprPtr& e) { return e ? e->depth : 0; }
  // Tallest of the positional and keyword arguments; no arguments adds nothing.
  static std::uint32_t depth_of(const Args& a) {
    std::uint32_t d = 0;
    for (const auto& e : a.positional) d = std::max(d, e->depth);
    for (const auto& [k, e] : a.keyword) d = std::max(d, e->depth);
    return d;
  }

  // Sets the height of a freshly built node from its children and refuses trees taller
  // than the limit: evaluating and freeing a tree recurses along its height, and a long
  // chain such as "a ~ a ~ a ~ ..." builds height without nesting brackets.
  template <class E>
  std::unique_ptr<E> done(std::unique_ptr<E> e) {
    std::uint32_t d = 0;
    Expr& base = *e;
    // Every kind lists all its children; an absent optional child, such as a missing else branch
    // or loop filter, counts as height 0.
    switch (base.kind) {
      case ExprKind::Const:
      case ExprKind::Name: break;
      case ExprKind::Attr: d = depth_of(static_cast<AttrExpr&>(base).object); break;
      case ExprKind::Item: {
        auto& x = static_cast<ItemExpr&>(base);
        d = std::max(depth_of(x.object), depth_of(x.key));
        break;
      }
      case ExprKind::Neg:
      case ExprKind::Pos:
      case ExprKind::Not: d = depth_of(static_cast<UnaryExpr&>(base).operand); break;
      case ExprKind::Binary:
      case ExprKind::And:
      case ExprKind::Or: {
        auto& x = static_cast<BinaryExpr&>(base);
        d = std::max(depth_of(x.left), depth_of(x.right));
        break;
      }
      case ExprKind::Compare: {
        auto& x = static_cast<CompareExpr&>(base);
        d = depth_of(x.first);
        for (const auto& [op, r] : x.rest) d = std::max(d, depth_of(r));
        break;
      }
      case ExprKind::Cond: {
        auto& x = static_cast<CondExpr&>(base);
        d = std::max({depth_of(x.cond), depth_of(x.then), depth_of(x.otherwise)});
        break;
      }
      case ExprKind::Test: {
        auto& x = static_cast<TestExpr&>(base);
        d = std::max(depth_of(x.subject), depth_of(x.args));
        break;
      }
      case ExprKind::Filter: {
        auto& x = static_cast<FilterExpr&>(base);
        d = std::max(depth_of(x.subject), depth_of(x.args));
        break;
      }
      case ExprKind::Call: {
        auto& x = static_cast<CallExpr&>(base);
        d = std::max(depth_of(x.callee), depth_of(x.args));
        break;
      }
      case ExprKind::List:
        for (const auto& i : static_cast<ListExpr&>(base).items) d = std::max(d, depth_of(i));
        break;
      case ExprKind::Map:
        for (const auto& [k, v] : static_cast<MapExpr&>(base).entries) d = std::max({d, depth_of(k), depth_of(v)});
        break;
    }
    // Leaves built without done() keep the depth their constructor gives; a node here is one
    // taller than its tallest child, so in `a ~ b ~ c` the outer Concat sits one above the inner
    // one.
    e->depth = d + 1;
    // Reported at the node's own line, which for an operator is the line of its operator token.
    if (e->depth > max_depth_) fail_at(e->line, "expression nests too deeply");
    return e;
  }

  // "a, b" (a tuple, as a list) or one expression; used where Jinja accepts bare tuples.
  ExprPtr parse_tuple_or_expression() {
    std::uint32_t line = cur().line;
    auto first = parse_expression();
    if (!is_op(",")) return first;
    auto list = std::make_unique<ListExpr>(line);
    list->items.push_back(std::move(first));
    while (skip_op(",")) {
      // A comma directly before the block end is a trailing comma, as in `set a, b = 1, 2,`.
      if (cur().kind == TokenKind::BlockEnd) break;
      list->items.push_back(parse_expression());
    }
    return done(std::move(list));
  }

  // With allow_cond false it stops before a trailing `if`, which for loops need for their filter
  // clause.
  ExprPtr parse_expression(bool allow_cond = true) {
    DepthGuard guard(*this);
    auto e = parse_or();
    // The condition is parsed at the or level, while the else branch is a full expression and
    // absorbs further conditionals: `a if b else c if d else e` is `a if b else (c if d else e)`.
    // Without else the loop wraps again, so `a if b if c` is `(a if b) if c`; a missing else
    // leaves otherwise null.
    while (allow_cond && is_name("if")) {
      std::uint32_t line = cur().line;
      next();
      auto c = std::make_unique<CondExpr>(line);
      c->then = std::move(e);
      c->cond = parse_or();
      if (skip_name("else")) c->otherwise = parse_expression();
      e = done(std::move(c));
    }
    return e;
  }

  ExprPtr parse_or() {
    auto e = parse_and();
    while (is_name("or")) {
      std::uint32_t line = next().line;
      // Both `or` and `and` associate to the left: `a or b or c` is `(a or b) or c`.
      e = done(std::make_unique<BinaryExpr>(ExprKind::Or, line, BinaryOp::Add, std::move(e), parse_and()));
    }
    return e;
  }

  ExprPtr parse_and() {
    auto e = parse_not();
    while (is_name("and")) {
      std::uint32_t line = next().line;
      e = done(std::make_unique<BinaryExpr>(ExprKind::And, line, BinaryOp::Add, std::move(e), parse_not()));
    }
    return e;
  }

  // Recursive for `not not x`, hence guarded; `not` binds looser than comparisons, so `not a == b`
  // is `not (a == b)`.
  ExprPtr parse_not() {
    if (is_name("not")) {
      DepthGuard guard(*this);
      std::uint32_t line = next().line;
      return done(std::make_unique<UnaryExpr>(ExprKind::Not, line, parse_not()));
    }
    return parse_compare();
  }

  // A chain becomes one CompareExpr: `a < b <= c` has first a and rest [(Lt, b), (Le, c)]; a lone
  // operand is returned without a Compare node. For `not in`, peek tells it apart from other uses
  // of `not`; the `not` is consumed in that branch and `in` by the shared next().
  ExprPtr parse_compare() {
    std::uint32_t line = cur().line;
    auto e = parse_math1();
    std::unique_ptr<CompareExpr> cmp;
    while (true) {
      CompareOp op;
      if (is_op("==")) op = CompareOp::Eq;
      else if (is_op("!=")) op = CompareOp::Ne;
      else if (is_op("<")) op = CompareOp::Lt;
      else if (is_op("<=")) op = CompareOp::Le;
      else if (is_op(">")) op = CompareOp::Gt;
      else if (is_op(">=")) op = CompareOp::Ge;
      else if (is_name("in")) op = CompareOp::In;
      else if (is_name("not") && peek().kind == TokenKind::Name && peek().text == "in") {
        next();
        op = CompareOp::NotIn;
      } else break;
      next();
      if (!cmp) cmp = std::make_unique<CompareExpr>(line, std::move(e));
      cmp->rest.emplace_back(op, parse_math1());
    }
    if (cmp) return done(std::move(cmp));
    return e;
  }

  ExprPtr binary(BinaryOp op, std::uint32_t line, ExprPtr a, ExprPtr b) {
    return done(std::make_unique<BinaryExpr>(ExprKind::Binary, line, op, std::move(a), std::move(b)));
  }

  // From here down, + and - bind looser than ~, which binds looser than * / // %, then **: `a + b
  // ~ c` is `a + (b ~ c)` and `1 ~ 2 * 3` is `1 ~ (2 * 3)`.
  ExprPtr parse_math1() {
    auto e = parse_concat();
    while (is_op("+") || is_op("-")) {
      BinaryOp op = cur().text == "+" ? BinaryOp::Add : BinaryOp::Sub;
      std::uint32_t line = next().line;
      e = binary(op, line, std::move(e), parse_concat());
    }
    return e;
  }

  ExprPtr parse_concat() {
    auto e = parse_math2();
    while (is_op("~")) {
      std::uint32_t line = next().line;
      e = binary(BinaryOp::Concat, line, std::move(e), parse_math2());
    }
    return e;
  }

  ExprPtr parse_math2() {
    auto e = parse_pow();
    while (is_op("*") || is_op("/") || is_op("//") || is_op("%")) {
      std::string_view t = cur().text;
      BinaryOp op = t == "*"    ? BinaryOp::Mul
                    : t == "/"  ? BinaryOp::Div
                    : t == "//" ? BinaryOp::FloorDiv
                                : BinaryOp::Mod;
      std::uint32_t line = next().line;
      e = binary(op, line, std::move(e), parse_pow());
    }
    return e;
  }

  // Associates to the left, so `2 ** 3 ** 2` is `(2 ** 3) ** 2`; operands come from
  // parse_unary(true), so `-2 ** 2` is `(-2) ** 2` and a filter on an operand applies before the
  // power.
  ExprPtr parse_pow() {
    auto e = parse_unary(true);
    while (is_op("**")) {
      std::uint32_t line = next().line;
      e = binary(BinaryOp::Pow, line, std::move(e), parse_unary(true));
    }
    return e;
  }

  // A sign takes its operand without filters, then postfix access and filters apply to the signed
  // result: `-x|abs` is `(-x)|abs` while `-x.y` is `-(x.y)`.
  ExprPtr parse_unary(bool with_filter) {
    DepthGuard guard(*this);
    ExprPtr e;
    std::uint32_t line = cur().line;
    if (is_op("-")) {
      next();
      e = done(std::make_unique<UnaryExpr>(ExprKind::Neg, line, parse_unary(false)));
    } else if (is_op("+")) {
      next();
      e = done(std::make_unique<UnaryExpr>(ExprKind::Pos, line, parse_unary(false)));
    } else {
      e = parse_primary();
    }
    e = parse_postfix(std::move(e));
    if (with_filter) e = parse_filter_expr(std::move(e));
    return e;
  }

  ExprPtr parse_primary() {
    DepthGuard guard(*this);
    const Token& t = cur();
    std::uint32_t line = t.line;
    switch (t.kind) {
      case TokenKind::Name: {
        std::string_view n = t.text;
        if (is_keyword(n)) unexpected("expression");
        next();
        // Literal names become constants in either spelling; every other non-keyword name is a
        // variable reference.
        if (n == "true" || n == "True") return std::make_unique<ConstExpr>(line, Value::from_bool(true));
        if (n == "false" || n == "False") return std::make_unique<ConstExpr>(line, Value::from_bool(false));
        if (n == "none" || n == "None") return std::make_unique<ConstExpr>(line, Value::none());
        return std::make_unique<NameExpr>(line, std::string(n));
      }
      case TokenKind::String: {
        std::string s;
        while (cur().kind == TokenKind::String) s += next().value;  // "a" "b" is "ab"
        return std::make_unique<ConstExpr>(line, Value::from_string(std::move(s)));
      }
      // Literals flagged is_big go through from_uint, which keeps values above INT64_MAX as
      // BigInt.
      case TokenKind::Int: {
        next();
        return std::make_unique<ConstExpr>(line,
                                           t.is_big ? Value::from_uint(t.big_value) : Value::from_int(t.int_value));
      }
      case TokenKind::Float: next(); return std::make_unique<ConstExpr>(line, Value::from_float(t.float_value));
      case TokenKind::Op:
        // `()` is an empty list, `(a)` only groups, and `(a,)` or `(a, b)` is a tuple built as a
        // list, with a trailing comma before `)` allowed.
        if (t.text == "(") {
          next();
          if (skip_op(")")) return std::make_unique<ListExpr>(line);
          auto e = parse_expression();
          if (is_op(",")) {
            auto list = std::make_unique<ListExpr>(line);
            list->items.push_back(std::move(e));
            while (skip_op(",")) {
              if (is_op(")")) break;
              list->items.push_back(parse_expression());
            }
            e = done(std::move(list));
          }
          expect_op(")");
          return e;
        }
        // A trailing comma is allowed, so `[1, 2,]` has two items, but `[,]` fails because the
        // first item is parsed without a comma check.
        if (t.text == "[") {
          next();
          auto list = std::make_unique<ListExpr>(line);
          while (!is_op("]")) {
            if (!list->items.empty()) {
              expect_op(",");
              if (is_op("]")) break;
            }
            list->items.push_back(parse_expression());
          }
          next();
          return done(std::move(list));
        }
        // Keys are full expressions, parsed like values; a trailing comma before `}` is allowed.
        if (t.text == "{") {
          next();
          auto map = std::make_unique<MapExpr>(line);
          while (!is_op("}")) {
            if (!map->entries.empty()) {
              expect_op(",");
              if (is_op("}")) break;
            }
            auto k = parse_expression();
            expect_op(":");
            auto v = parse_expression();
            map->entries.emplace_back(std::move(k), std::move(v));
          }
          next();
          return done(std::move(map));
        }
        break;
      default: break;
    }
    // Reached by operators other than opening brackets and by tokens that cannot begin an
    // expression.
    unexpected("expression");
  }

  ExprPtr parse_postfix(ExprPtr e) {
    while (true) {
      std::uint32_t line = cur().line;
      if (is_op(".")) {
        next();
        if (cur().kind == TokenKind::Name) {
          e = done(std::make_unique<AttrExpr>(line, std::move(e), std::string(next().text)));
        } else if (cur().kind == TokenKind::Int) {
          const Token& t = next();
          auto key = std::make_unique<ConstExpr>(line, Value::from_int(t.is_big ? INT64_MAX : t.int_value));
          e = done(std::make_unique<ItemExpr>(line, std::move(e), std::move(key)));
        } else {
          unexpected("attribute name");
        }
      } else if (is_op("[")) {
        next();
        // Colons before or after the key are refused so that slices get their own message.
        if (is_op(":")) fail("slices are not supported");
        auto key = parse_expression();
        if (is_op(":")) fail("slices are not supported");
        expect_op("]");
        e = done(std::make_unique<ItemExpr>(line, std::move(e), std::move(key)));
      } else if (is_op("(")) {
        auto call = std::make_unique<CallExpr>(line);
        call->callee = std::move(e);
        call->args = parse_call_args();
        e = done(std::move(call));
      } else {
        return e;
      }
    }
  }

  // A Name directly followed by `=` starts a keyword argument; after the first keyword every
  // argument must be one, each name at most once, and one trailing comma is allowed.
  Args parse_call_args() {
    DepthGuard guard(*this);
    expect_op("(");
    Args args;
    bool first = true;
    while (!is_op(")")) {
      if (!first) {
        expect_op(",");
        if (is_op(")")) break;
      }
      first = false;
      if (cur().kind == TokenKind::Name && peek().kind == TokenKind::Op && peek().text == "=") {
        std::string name(next().text);
        next();
        for (const auto& [k, v] : args.keyword)
          if (k == name) fail("keyword argument '" + name + "' repeated");
        args.keyword.emplace_back(std::move(name), parse_expression());
      } else {
        if (!args.keyword.empty()) fail("positional argument follows keyword argument");
        args.positional.push_back(parse_expression());
      }
    }
    // Consumes the closing ')'.
    next();
    return args;
  }

  // Joins `a.b.c` into one name for filter and test lookup; a dot not followed by a name is left
  // for parse_postfix.
  std::string parse_dotted_name() {
    if (cur().kind != TokenKind::Name) unexpected("identifier");
    std::string n(next().text);
    while (is_op(".") && peek().kind == TokenKind::Name) {
      next();
      n += '.';
      n += next().text;
    }
    return n;
  }

  ExprPtr parse_filter_expr(ExprPtr e) {
    while (true) {
      std::uint32_t line = cur().line;
      if (is_op("|")) {
        next();
        std::string name = parse_dotted_name();
        auto f = std::make_unique<FilterExpr>(line);
        f->filter = env_.find_filter(name);
        // Looked up while parsing, so an unknown filter fails with UnknownFilter even in a branch
        // that would never run.
        if (!f->filter) fail_at(line, "no filter named '" + name + "'", ErrorKind::UnknownFilter);
        f->subject = std::move(e);
        if (is_op("(")) f->args = parse_call_args();
        // Postfix access after a filter applies to its result: `xs|sort[0]` is `(xs|sort)[0]`.
        e = parse_postfix(done(std::move(f)));
      } else if (is_name("is")) {
        next();
        bool negated = skip_name("not");
        std::string name = parse_dotted_name();
        auto t = std::make_unique<TestExpr>(line);
        t->test = env_.find_test(name);
        if (!t->test) fail_at(line, "no test named '" + name + "'", ErrorKind::UnknownTest);
        t->negated = negated;
        t->subject = std::move(e);
        if (is_op("(")) {
          t->args = parse_call_args();
        } else {
          const Token& c = cur();
          // Without brackets a test takes at most one bare argument: a literal, a non-keyword
          // name, a list or a map, with postfix access but no operators or filters. So `n is
          // divisibleby 3` passes 3, while in `x is defined and y` the keyword `and` ends the
          // test.
          bool arg = c.kind == TokenKind::String || c.kind == TokenKind::Int || c.kind == TokenKind::Float ||
                     (c.kind == TokenKind::Name && !is_keyword(c.text)) ||
                     (c.kind == TokenKind::Op && (c.text == "[" || c.text == "{"));
          if (arg) t->args.positional.push_back(parse_postfix(parse_primary()));
        }
        // Unlike a filter, a test is not followed by postfix access; the loop goes on to any
        // further `|` or `is`.
        e = done(std::move(t));
      } else {
        return e;
      }
    }
  }

  // Borrowed and must outlive the parser.
  const std::vector<Token>& toks_;
  // Copied into each Error by fail_at.
  std::string_view name_;
  const Environment& env_;
  // Index of the current token; never past the last one.
  std::size_t pos_ = 0;
  // Number of guarded rules now running.
  std::uint32_t depth_ = 0;
  std::uint32_t max_depth_;
};

}  // namespace

// Only Failure is caught, and the partial tree is freed as the stack unwinds; any other exception
// passes to the caller.
Result<Body> parse_template(const std::vector<Token>& tokens, std::string_view template_name, const Environment& env) {
  try {
    return Parser(tokens, template_name, env).run();
  } catch (Failure& f) {
    return std::move(f.error);
  }
}

}  // namespace mivora::template_engine
