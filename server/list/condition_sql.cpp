/*
 * Turns a client's condition text into a WHERE fragment for the listed table. translateCondition
 * looks up the table's whitelist, parseCondition builds the tree, and Translator walks that tree,
 * checking each named field and appending SQL with placeholders to one SqlQuery. Values never
 * enter the SQL text; each goes into the query as a parameter alongside its placeholder. Any
 * failed check throws ConditionError through refuse, so a caller gets either the whole fragment or
 * nothing.
 */
#include "server/list/condition_sql.h"

#include "server/list/condition_fields.h"
#include "server/list/like_pattern.h"

#include <string>

namespace {

using Op = ComparisonOperator;

[[noreturn]] void refuse(const std::string &what) { throw ConditionError(what); }

// Qualifies a column with the statement's alias: alias t and name supplier give t."supplier". The
// name still goes through quoteIdentifier, although it comes from the whitelist.
std::string column(std::string_view alias, std::string_view name) {
    return std::string(alias) + "." + quoteIdentifier(name);
}

// Every operator carries its own placeholder. like becomes GLOB, so the value handed over with it
// must already be a GLOB pattern. The return after the switch only covers a value outside the
// enumeration.
const char *sqlOperator(Op op) {
    switch (op) {
    case Op::equal: return " = ?";
    case Op::notEqual: return " <> ?";
    case Op::like: return " GLOB ?";
    case Op::greater: return " > ?";
    case Op::less: return " < ?";
    case Op::greaterOrEqual: return " >= ?";
    case Op::lessOrEqual: return " <= ?";
    }
    return " = ?";
}

// These are the only operators allowed on text, flag and reference fields; integers also take the
// ordering ones.
bool isEquality(Op op) { return op == Op::equal || op == Op::notEqual; }

class Translator {
public:
    explicit Translator(const ConditionTable &table) : table_(table) {}

    // Writes one tree node. A comparison is written directly. An allOf or anyOf node becomes its
    // children joined by AND or OR inside parentheses, so the tree's nesting survives in the SQL
    // whatever the operator precedence.
    void node(const ConditionNode &node, SqlQuery &out) {
        if (node.kind == ConditionNode::Kind::comparison) {
            comparison(node.comparison, out);
            return;
        }
        const char *joint = node.kind == ConditionNode::Kind::allOf ? " AND " : " OR ";
        // A single child needs no parentheses, so a standalone root around one comparison gives
        // just that comparison's SQL.
        if (node.children.size() == 1) {
            this->node(node.children.front(), out);
            return;
        }
        // Example: the continuation "and branch=12 and cancel=false" on PO yields (t."branch" = ?
        // AND t."cancel" = ?) with the parameters 12 and 0.
        out.append("(");
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i) out.append(joint);
            this->node(node.children[i], out);
        }
        out.append(")");
    }

private:
    // A one-name path compares a column of the listed table. A two-name path must start with a
    // reference field and may only reach a non-reference field in the target table's whitelist, so
    // a condition follows at most one hop. The parser gives at most two names, so path[1] is
    // always the last.
    void comparison(const Comparison &c, SqlQuery &out) {
        const ConditionField *field = findConditionField(table_, c.path.front());
        if (!field) refuse("no field \"" + c.path.front() + "\" in " + std::string(table_.name));
        if (c.path.size() == 1) {
            compare(*field, column(listedTableAlias, field->name), c, out);
            return;
        }
        if (field->kind != FieldKind::reference) refuse("\"" + c.path.front() + "\" is not a reference");
        const ConditionTable *target = findConditionTable(field->target);
        const ConditionField *targetField = target ? findConditionField(*target, c.path[1]) : nullptr;
        if (!targetField || targetField->kind == FieldKind::reference)
            refuse("no field \"" + c.path[1] + "\" behind \"" + c.path.front() + "\"");
        // A reference that leads nowhere gives NULL, which matches nothing.
        const std::string followed = "(SELECT " + column("r", targetField->name) + " FROM " +
                                     quoteIdentifier(target->name) + " AS r WHERE r.oid = " +
                                     column(listedTableAlias, field->name) + ")";
        // For example, supplier.name on PO compares (SELECT r."name" FROM "Supplier" AS r WHERE
        // r.oid = t."supplier"). The check uses the kind of the target field, here text.
        compare(*targetField, followed, c, out);
    }

    // Checks the value's kind and the operator against the field kind, then appends operand,
    // operator and the bound value. wrongValue and wrongOperator throw through refuse, so a
    // dereference after them only runs with a value of the right kind.
    static void compare(const ConditionField &field, const std::string &operand, const Comparison &c,
                        SqlQuery &out) {
        const std::string name = c.path.size() == 1 ? c.path[0] : c.path[0] + "." + c.path[1];
        auto wrongValue = [&] { refuse("value of the wrong kind for \"" + name + "\""); };
        auto wrongOperator = [&] { refuse("comparison not allowed for \"" + name + "\""); };
        switch (field.kind) {
        case FieldKind::text: {
            const auto *text = std::get_if<std::string>(&c.value);
            if (!text) wrongValue();
            // The limit counts bytes of the client's pattern, checked before conversion.
            // likeToGlob can lengthen it, since each '*', '?' or '[' becomes three characters.
            if (c.op == Op::like && text->size() > maxLikePatternLength) refuse("pattern too long for \"" + name + "\"");
            if (c.op == Op::like) out.append(operand + sqlOperator(c.op), likeToGlob(*text));
            else if (isEquality(c.op)) out.append(operand + sqlOperator(c.op), *text);
            else wrongOperator();
            return;
        }
        case FieldKind::integer: {
            const auto *number = std::get_if<std::int64_t>(&c.value);
            if (!number) wrongValue();
            if (c.op == Op::like) wrongOperator();
            // Integers take equality and all four ordering operators.
            out.append(operand + sqlOperator(c.op), *number);
            return;
        }
        case FieldKind::flag: {
            const auto *flag = std::get_if<bool>(&c.value);
            if (!flag) wrongValue();
            if (!isEquality(c.op)) wrongOperator();
            // Flags are compared as 1 or 0.
            out.append(operand + sqlOperator(c.op), std::int64_t{*flag ? 1 : 0});
            return;
        }
        case FieldKind::reference: {
            // References take only = and <>. null is sent as 0 and an integer as the oid itself,
            // so "customer = null" finds the records without a customer.
            if (!isEquality(c.op)) wrongOperator();
            // A missing reference is stored as oid 0.
            if (std::holds_alternative<NullValue>(c.value)) out.append(operand + sqlOperator(c.op), std::int64_t{0});
            else if (const auto *oid = std::get_if<std::int64_t>(&c.value)) out.append(operand + sqlOperator(c.op), *oid);
            else wrongValue();
            return;
        }
        }
    }

    const ConditionTable &table_;
};

}  // namespace

// An unknown table is refused before parsing, so it fails even with an empty condition. An empty
// or blank condition then returns an SqlQuery with no sql, which means no restriction.
SqlQuery translateCondition(std::string_view table, std::string_view condition, ConditionForm form) {
    const ConditionTable *whitelist = findConditionTable(table);
    if (!whitelist) refuse("no conditions on " + std::string(table));
    const ConditionNode root = parseCondition(condition, form);
    SqlQuery out;
    if (!root.children.empty()) Translator(*whitelist).node(root, out);
    return out;
}
