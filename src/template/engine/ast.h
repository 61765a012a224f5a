#pragma once

// The syntax tree of a compiled template. Expressions and statements are plain structs with
// a kind tag; the evaluator switches on the tag. Texts of the template point into the
// template's source, which the Template keeps alive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "template/engine/value.h"

namespace mivora::template_engine {

struct FilterEntry;
struct TestEntry;

enum class ExprKind : std::uint8_t {
  Const,
  Name,
  Attr,
  Item,
  Neg,
  Pos,
  Not,
  Binary,
  And,
  Or,
  Compare,
  Cond,
  Test,
  Filter,
  Call,
  List,
  Map,
};

enum class BinaryOp : std::uint8_t { Add, Sub, Mul, Div, FloorDiv, Mod, Pow, Concat };
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge, In, NotIn };

struct Expr {
  ExprKind kind;
  std::uint32_t line;
  std::uint32_t depth = 1;  // height of the subtree; the parser bounds it
  Expr(ExprKind k, std::uint32_t l) : kind(k), line(l) {}
  virtual ~Expr() = default;
};
using ExprPtr = std::unique_ptr<Expr>;

struct Args {
  std::vector<ExprPtr> positional;
  std::vector<std::pair<std::string, ExprPtr>> keyword;
};

struct ConstExpr final : Expr {
  Value value;
  ConstExpr(std::uint32_t l, Value v) : Expr(ExprKind::Const, l), value(std::move(v)) {}
};
struct NameExpr final : Expr {
  std::string name;
  NameExpr(std::uint32_t l, std::string n) : Expr(ExprKind::Name, l), name(std::move(n)) {}
};
struct AttrExpr final : Expr {
  ExprPtr object;
  std::string name;
  AttrExpr(std::uint32_t l, ExprPtr o, std::string n)
      : Expr(ExprKind::Attr, l), object(std::move(o)), name(std::move(n)) {}
};
struct ItemExpr final : Expr {
  ExprPtr object;
  ExprPtr key;
  ItemExpr(std::uint32_t l, ExprPtr o, ExprPtr k) : Expr(ExprKind::Item, l), object(std::move(o)), key(std::move(k)) {}
};
struct UnaryExpr final : Expr {  // Neg, Pos, Not
  ExprPtr operand;
  UnaryExpr(ExprKind k, std::uint32_t l, ExprPtr o) : Expr(k, l), operand(std::move(o)) {}
};
struct BinaryExpr final : Expr {  // Binary (with op), And, Or
  BinaryOp op;
  ExprPtr left;
  ExprPtr right;
  BinaryExpr(ExprKind k, std::uint32_t l, BinaryOp o, ExprPtr a, ExprPtr b)
      : Expr(k, l), op(o), left(std::move(a)), right(std::move(b)) {}
};
struct CompareExpr final : Expr {  // a < b < c compares pairwise, like Python
  ExprPtr first;
  std::vector<std::pair<CompareOp, ExprPtr>> rest;
  CompareExpr(std::uint32_t l, ExprPtr f) : Expr(ExprKind::Compare, l), first(std::move(f)) {}
};
struct CondExpr final : Expr {  // then if cond else otherwise
  ExprPtr cond;
  ExprPtr then;
  ExprPtr otherwise;  // may be null: undefined
  CondExpr(std::uint32_t l) : Expr(ExprKind::Cond, l) {}
};
struct TestExpr final : Expr {
  ExprPtr subject;
  const TestEntry* test;
  Args args;
  bool negated;
  TestExpr(std::uint32_t l) : Expr(ExprKind::Test, l) {}
};
struct FilterExpr final : Expr {
  ExprPtr subject;
  const FilterEntry* filter;
  Args args;
  FilterExpr(std::uint32_t l) : Expr(ExprKind::Filter, l) {}
};
struct CallExpr final : Expr {
  ExprPtr callee;
  Args args;
  CallExpr(std::uint32_t l) : Expr(ExprKind::Call, l) {}
};
struct ListExpr final : Expr {
  std::vector<ExprPtr> items;
  ListExpr(std::uint32_t l) : Expr(ExprKind::List, l) {}
};
struct MapExpr final : Expr {
  std::vector<std::pair<ExprPtr, ExprPtr>> entries;
  MapExpr(std::uint32_t l) : Expr(ExprKind::Map, l) {}
};

enum class StmtKind : std::uint8_t {
  Text,
  Output,
  If,
  For,
  Set,
  SetAttr,
  SetBlock,
  Macro,
  Import,
  FromImport,
  Include,
};

struct Stmt {
  StmtKind kind;
  std::uint32_t line;
  Stmt(StmtKind k, std::uint32_t l) : kind(k), line(l) {}
  virtual ~Stmt() = default;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Body = std::vector<StmtPtr>;

struct TextStmt final : Stmt {
  std::string_view text;
  TextStmt(std::uint32_t l, std::string_view t) : Stmt(StmtKind::Text, l), text(t) {}
};
struct OutputStmt final : Stmt {
  ExprPtr expr;
  OutputStmt(std::uint32_t l, ExprPtr e) : Stmt(StmtKind::Output, l), expr(std::move(e)) {}
};
struct IfStmt final : Stmt {
  std::vector<std::pair<ExprPtr, Body>> branches;  // if, then each elif
  Body otherwise;
  IfStmt(std::uint32_t l) : Stmt(StmtKind::If, l) {}
};
struct ForStmt final : Stmt {
  std::vector<std::string> targets;  // one name, or several to unpack each item
  ExprPtr iterable;
  ExprPtr filter;  // "for x in xs if cond"; may be null
  Body body;
  Body otherwise;  // runs when there was nothing to iterate
  ForStmt(std::uint32_t l) : Stmt(StmtKind::For, l) {}
};
struct SetStmt final : Stmt {
  std::vector<std::string> targets;
  ExprPtr value;
  SetStmt(std::uint32_t l) : Stmt(StmtKind::Set, l) {}
};
struct SetAttrStmt final : Stmt {  // set ns.attr = value
  std::string object;
  std::string attr;
  ExprPtr value;
  SetAttrStmt(std::uint32_t l) : Stmt(StmtKind::SetAttr, l) {}
};
struct SetBlockStmt final : Stmt {  // set name %}...{% endset
  std::string target;
  Body body;
  SetBlockStmt(std::uint32_t l) : Stmt(StmtKind::SetBlock, l) {}
};
struct MacroParam {
  std::string name;
  ExprPtr default_value;  // may be null
};
struct MacroStmt final : Stmt {
  std::string name;
  std::vector<MacroParam> params;
  Body body;
  mutable std::size_t output_hint = 0;  // size of its last output: the next call reserves it
  MacroStmt(std::uint32_t l) : Stmt(StmtKind::Macro, l) {}
};
struct ImportStmt final : Stmt {  // import "name" as alias
  ExprPtr template_name;
  std::string alias;
  ImportStmt(std::uint32_t l) : Stmt(StmtKind::Import, l) {}
};
struct FromImportStmt final : Stmt {  // from "name" import a, b as c
  ExprPtr template_name;
  std::vector<std::pair<std::string, std::string>> names;  // exported name, local name
  FromImportStmt(std::uint32_t l) : Stmt(StmtKind::FromImport, l) {}
};
struct IncludeStmt final : Stmt {
  ExprPtr template_name;
  bool ignore_missing = false;
  IncludeStmt(std::uint32_t l) : Stmt(StmtKind::Include, l) {}
};

}  // namespace mivora::template_engine
