// The grammar of Quill. No tree is built: each action runs when its rule is reduced, and emits code at once.
//
// The parser reads a token ahead only where it has to, and two things rely on that. A typedef is entered before the
// token behind its ";" is classified, and an object's block is captured as raw text right behind its "{".
//
// Declarations are statements, and every statement is accepted outside a function too, where it never runs.

%require "3.8"
%language "c++"
%define api.namespace {tesmar::quill}
%define api.parser.class {Parser}
%define api.token.prefix {T_}
%define api.value.type variant
%expect 0

%parse-param {CCompiler& c}

%code requires {
#include <string_view>
#include <vector>

#include "quill/front/compiler.h"
}

%code {
#include "quill/front/semantics/folding.h"
#include "quill/front/semantics/literals.h"

namespace tesmar::quill {
namespace {

constexpr std::ptrdiff_t kMaxStackDepth = 10000;

int NextToken(CCompiler& c, Parser::value_type* value, std::ptrdiff_t stack_depth) {
    if (stack_depth >= kMaxStackDepth) c.diagnostics.Fail("parser stack overflow");

    const Token token = c.scanner.Next();
    switch (token.code) {
        case Parser::token::T_IDENTIFIER:
        case Parser::token::T_TYPE_NAME:
        case Parser::token::T_CONSTANT:
        case Parser::token::T_FLOAT_CONSTANT:
        case Parser::token::T_CHAR_CONSTANT:
        case Parser::token::T_STRING_LITERAL: value->emplace<std::string_view>(token.text);
    }
    return token.code;
}

/// Takes the list over from the parser's stack.
template <class T>
std::vector<T> Append(std::vector<T>& list, const T& item) {
    list.push_back(item);
    return std::move(list);
}

}  // namespace

void Parser::error(const std::string& message) { c.diagnostics.Fail(message); }

}  // namespace tesmar::quill

#define yylex(value) NextToken(c, value, yystack_.size())
}

%token <std::string_view> IDENTIFIER TYPE_NAME CONSTANT FLOAT_CONSTANT CHAR_CONSTANT STRING_LITERAL
%token VOID CHAR SHORT INT LONG FIXED FLOAT DOUBLE STRUCT INTERFACE
%token TYPEDEF STATIC EXTERN SIZEOF CDECL STDCALL
%token IF ELSE SWITCH CASE DEFAULT WHILE DO FOR BREAK CONTINUE GOTO RETURN EXIT
%token INC_OP "++" DEC_OP "--" PTR_OP "->" ELLIPSIS "..."
%token LEFT_OP "<<" RIGHT_OP ">>" LE_OP "<=" GE_OP ">=" EQ_OP "==" NE_OP "!=" AND_OP "&&" OR_OP "||"
%token ADD_ASSIGN "+=" SUB_ASSIGN "-=" MUL_ASSIGN "*=" DIV_ASSIGN "/=" MOD_ASSIGN "%="
%token LEFT_ASSIGN "<<=" RIGHT_ASSIGN ">>=" AND_ASSIGN "&=" XOR_ASSIGN "^=" OR_ASSIGN "|="

%nterm <Expr> expression expression_list assignment operand reference constant
%nterm <std::vector<Expr>> subscript_list argument_list arguments
%nterm <Op> assignment_operator step_operator
%nterm <uint32_t> sizeof_open
%nterm <JumpChain> if_head case_test
%nterm <Type> call base_type struct_definition declaration member_declarators
%nterm <DeclaredType> type next_type next_member_type
%nterm <bool> struct_keyword
%nterm <Dimensions> dimensions optional_dimensions
%nterm <uint32_t> dimension
%nterm <Constant> initializer_value number
%nterm <std::vector<Constant>> initializer_list
%nterm <ObjectBlock> object_block
%nterm <FunctionHeader> function_header
%nterm <ParameterList> parameter_list parameters
%nterm <Parameter> parameter
%nterm <Convention> calling_convention optional_convention

// An else belongs to the nearest if.
%precedence NO_ELSE
%precedence ELSE

// From the loosest to the tightest. Unlike in C, "==" and "!=" bind like "<".
%precedence ASSIGNMENT
%left "||"
%left "&&"
%left '|'
%left '^'
%left '&'
%left '<' '>' "<=" ">=" "==" "!="
%left "<<" ">>"
%left '+' '-'
%left '*' '/' '%'
%precedence PREFIX
%precedence '[' '.' "->"

%%

translation_unit
    : %empty
    | translation_unit statement
    ;

// Statements. There is no empty one, and the only expressions that make one are assignments and calls.

statement
    : statement_form                                    { c.flow.EndStatement(); }
    ;

statement_form
    : assignment ';'                                    {}
    | call ';'                                          { c.calls.DropResult($1); }
    | declaration ';'                                   {}
    | storage_class declaration ';'                     { c.declarations.SetStorage(StorageClass::Automatic); }
    | TYPEDEF type IDENTIFIER ';'                       { c.types.DeclareTypedef($3, $2.type); }
    | struct_definition ';'                             {}
    | object_block '}'                                  { c.declarations.DefineObject($1); }
    | function_header ';'                               {}
    | function_open statements '}'                      { c.functions.EndFunction(); }
    | block_open statements '}'                         { c.flow.CloseBlock(); }
    | if_statement
    | loop_statement
    | switch_open case_list '}'                         { c.flow.LeaveSwitch(); }
    | BREAK ';'                                         { c.flow.Break(); }
    | CONTINUE ';'                                      { c.flow.Continue(); }
    | GOTO IDENTIFIER ';'                               { c.flow.Goto($2); }
    | label statement
    | RETURN ';'                                        { c.functions.Return(nullptr); }
    | RETURN expression ';'                             { c.functions.Return(&$2); }
    | EXIT ';'                                          { c.emitter.Emit(Op::Exit, {}, {}, {}); }
    ;

statements
    : %empty
    | statements statement
    ;

block_open
    : '{'                                               { c.flow.OpenBlock(); }
    ;

label
    : IDENTIFIER ':'                                    { c.flow.DefineLabel($1); }
    ;

if_statement
    : if_head statement %prec NO_ELSE                   { c.flow.Land($1); }
    | if_head statement ELSE <JumpChain>{ $$ = c.flow.Else($1); } statement
                                                        { c.flow.Land($4); }
    ;

if_head
    : IF '(' expression ')'                             { $$ = c.flow.If($3); }
    ;

loop_statement
    : while_head loop_body                              { c.flow.LeaveLoop(); }
    | for_head loop_body                                { c.flow.LeaveLoop(); }
    | DO enter_loop statement WHILE '(' expression ')' ';'
                                                        { c.flow.LeaveDoLoop($6); }
    ;

enter_loop
    : %empty                                            { c.flow.EnterLoop(); }
    ;

loop_body
    : statement
    | ';'
    ;

while_head
    : WHILE enter_loop '(' loop_test ')'
    ;

for_head
    : FOR '(' effects ';' enter_loop for_test effects ')'
                                                        { c.flow.EndForStep(); }
    ;

for_test
    : loop_test ';'                                     { c.flow.BeginForStep(); }
    | ';'                                               { c.flow.BeginForStep(); }
    ;

loop_test
    : expression_list                                   { c.flow.TestLoop($1); }
    ;

effects
    : %empty
    | expression_list                                   {}
    ;

// All are evaluated, and the first is the value.
expression_list
    : expression
    | expression_list ',' expression                    { $$ = $1; }
    ;

switch_open
    : SWITCH '(' expression ')' '{'                     { c.flow.EnterSwitch($3); }
    ;

case_list
    : case_clause
    | case_list case_clause
    | case_list DEFAULT ':' case_body
    ;

case_clause
    : case_test case_body                               { c.flow.Land($1); }
    ;

case_test
    : CASE expression ':'                               { $$ = c.flow.TestCase($2); }
    ;

case_body
    : %empty                                            { c.flow.SkipToNextBody(); }
    | { c.flow.BeginCaseBody(); } statement statements
    ;

// Types.

type
    : base_type                                         { $$ = {$1, $1}; }
    | type '*'                                          { $$ = {c.types.PointerTo($1.type), $1.base}; }
    ;

base_type
    : VOID                                              { $$ = Kind::Void; }
    | CHAR                                              { $$ = Kind::Char; }
    | SHORT                                             { $$ = Kind::Short; }
    | INT                                               { $$ = Kind::Long; }
    | LONG                                              { $$ = Kind::Long; }
    | FIXED                                             { $$ = Kind::Fixed; }
    | FLOAT                                             { $$ = Kind::Float; }
    | DOUBLE                                            { $$ = Kind::Double; }
    | LONG DOUBLE                                       { $$ = Kind::Double; }
    | TYPE_NAME                                         { $$ = c.types.ResolveTypedef($1); }
    | struct_keyword IDENTIFIER                         { $$ = c.types.FindStructTag($2); }
    | struct_keyword '{' { c.types.DeclareStruct("", $1); } member_list '}'
                                                        { $$ = c.types.EndStruct(); }
    | struct_definition
    ;

struct_keyword
    : STRUCT                                            { $$ = false; }
    | INTERFACE                                         { $$ = true; }
    ;

struct_definition
    : struct_keyword IDENTIFIER '{' { c.types.DeclareStruct($2, $1); } member_list '}'
                                                        { $$ = c.types.EndStruct(); }
    ;

member_list
    : member_declaration ';'
    | member_list member_declaration ';'
    ;

member_declaration
    : member_declarators                                {}
    | type IDENTIFIER parameter_list
        { c.types.AddFunctionMember($2, $3.ToSignature(Convention::Cdecl, $1.type)); }
    | type calling_convention IDENTIFIER parameter_list { c.types.AddFunctionMember($3, $4.ToSignature($2, $1.type)); }
    ;

// The value of a list of declarators is its base type, from which the next declarator starts.
member_declarators
    : type IDENTIFIER optional_dimensions               { $$ = $1.base; c.types.AddMember($2, $1.type, $3); }
    | next_member_type IDENTIFIER optional_dimensions   { $$ = $1.base; c.types.AddMember($2, $1.type, $3); }
    ;

next_member_type
    : member_declarators ','                            { $$ = {$1, $1}; }
    | next_member_type '*'                              { $$ = {c.types.PointerTo($1.type), $1.base}; }
    ;

// Declarations.

storage_class
    : STATIC                                            { c.declarations.SetStorage(StorageClass::Static); }
    | EXTERN                                            { c.declarations.SetStorage(StorageClass::Extern); }
    ;

declaration
    : type IDENTIFIER optional_dimensions               { $$ = $1.base; c.declarations.Declare($1.type, $2, $3); }
    | next_type IDENTIFIER optional_dimensions          { $$ = $1.base; c.declarations.Declare($1.type, $2, $3); }
    | type IDENTIFIER '=' expression                    { $$ = $1.base; c.declarations.DeclareFirst($1.type, $2, $4); }
    | next_type IDENTIFIER '=' expression
        { $$ = $1.base; c.declarations.DeclareInitialised($1.type, $2, $4); }
    | type IDENTIFIER dimension '=' '{' initializer_list '}'

        { $$ = $1.base; c.declarations.DeclareArray($1.type, $2, $3, $6); }
    | type IDENTIFIER '[' ']' '=' '{' initializer_list '}'

        { $$ = $1.base; c.declarations.DeclareArray($1.type, $2, {}, $7); }
    ;

next_type
    : declaration ','                                   { $$ = {$1, $1}; }
    | next_type '*'                                     { $$ = {c.types.PointerTo($1.type), $1.base}; }
    ;

optional_dimensions
    : %empty                                            {}
    | dimensions
    ;

dimensions
    : dimension                                         { $$ = {$1}; }
    | dimensions dimension                              { $$ = Append($1, $2); }
    ;

dimension
    : '[' CONSTANT ']'                                  { $$ = DimensionValue($2); }
    ;

initializer_list
    : initializer_value                                 { $$ = {$1}; }
    | initializer_list ',' initializer_value            { $$ = Append($1, $3); }
    ;

initializer_value
    : number
    | '-' number                                        { $$ = *FoldConstant(Op::Neg, $2, {}); }
    | CHAR_CONSTANT                                     { $$ = CharacterValue($1); }
    ;

// A definition up to its closing brace, behind which no ";" follows.
object_block
    : type IDENTIFIER '=' '{'                           { $$ = c.declarations.ObjectInitialiser($1.type, $2); }
    | object_block IDENTIFIER '=' expression ';'        { $$ = std::move($1); c.declarations.SetMember($$, $2, $4); }
    ;

// Functions. A function pointer is a prototype like any other, but for what it holds at first.

function_header
    : type IDENTIFIER parameter_list
        { $$ = c.functions.DeclareFunction($2, Convention::Cdecl, $1.type, $3); }
    | type calling_convention IDENTIFIER parameter_list { $$ = c.functions.DeclareFunction($3, $2, $1.type, $4); }
    | type '(' '*' optional_convention IDENTIFIER ')' parameter_list
                                                        { $$ = c.functions.DeclarePointer($5, $4, $1.type, $7); }
    ;

function_open
    : function_header '{'                               { c.functions.BeginFunction($1); }
    ;

calling_convention
    : CDECL                                             { $$ = Convention::Cdecl; }
    | STDCALL                                           { $$ = Convention::Stdcall; }
    ;

optional_convention
    : %empty                                            { $$ = Convention::Cdecl; }
    | calling_convention
    ;

parameter_list
    : '(' ')'                                           {}
    | '(' parameters ')'                                { $$ = $2; }
    | '(' parameters ',' "..." ')'                      { $$ = $2; $$.variadic = true; }
    ;

parameters
    : parameter                                         { $$.Add($1); }
    | parameters ',' parameter                          { $$ = std::move($1); $$.Add($3); }
    ;

parameter
    : type                                              { $$ = {$1.type}; }
    | type IDENTIFIER                                   { $$ = {$1.type, $2}; }
    | IDENTIFIER                                        { $$ = {Kind::Fixed, $1}; }
    ;

// Expressions. An expression is always loaded; an operand or a reference may still be pending.

expression
    : operand                                           { $$ = c.emitter.Dereference($1); }
    | assignment                                        { $$ = c.emitter.Dereference($1); }
    | call                                              { $$ = c.calls.TakeResult($1); }
    | '(' type ')' expression %prec PREFIX              { $$ = c.operators.Cast($2.type, $4); }
    | '-' expression %prec PREFIX                       { $$ = c.operators.UnaryOp(Op::Neg, $2); }
    | '!' expression %prec PREFIX                       { $$ = c.operators.UnaryOp(Op::Not, $2); }
    | '~' expression %prec PREFIX                       { $$ = c.operators.UnaryOp(Op::BitNot, $2); }
    | expression '*' expression                         { $$ = c.operators.BinOp(Op::Mul, $1, $3); }
    | expression '/' expression                         { $$ = c.operators.BinOp(Op::Div, $1, $3); }
    | expression '%' expression                         { $$ = c.operators.BinOp(Op::Mod, $1, $3); }
    | expression '+' expression                         { $$ = c.operators.BinOp(Op::Add, $1, $3); }
    | expression '-' expression                         { $$ = c.operators.BinOp(Op::Sub, $1, $3); }
    | expression "<<" expression                        { $$ = c.operators.BinOp(Op::Left, $1, $3); }
    | expression ">>" expression                        { $$ = c.operators.BinOp(Op::Right, $1, $3); }
    | expression '<' expression                         { $$ = c.operators.BinOp(Op::Lt, $1, $3); }
    | expression '>' expression                         { $$ = c.operators.BinOp(Op::Gt, $1, $3); }
    | expression "<=" expression                        { $$ = c.operators.BinOp(Op::Le, $1, $3); }
    | expression ">=" expression                        { $$ = c.operators.BinOp(Op::Ge, $1, $3); }
    | expression "==" expression                        { $$ = c.operators.BinOp(Op::Eq, $1, $3); }
    | expression "!=" expression                        { $$ = c.operators.BinOp(Op::Ne, $1, $3); }
    | expression '&' expression                         { $$ = c.operators.BinOp(Op::And, $1, $3); }
    | expression '^' expression                         { $$ = c.operators.BinOp(Op::Xor, $1, $3); }
    | expression '|' expression                         { $$ = c.operators.BinOp(Op::Or, $1, $3); }
    | expression "&&" expression                        { $$ = c.operators.BinOp(Op::AndAnd, $1, $3); }
    | expression "||" expression                        { $$ = c.operators.BinOp(Op::OrOr, $1, $3); }
    ;

assignment
    : operand assignment_operator expression %prec ASSIGNMENT
                                                        { $$ = c.operators.Assign($2, $1, $3); }
    | operand step_operator                             { $$ = c.operators.Step($2, $1); }
    | step_operator operand                             { $$ = c.operators.Step($1, $2); }
    ;

assignment_operator
    : '='                                               { $$ = Op::Equ; }
    | "+="                                              { $$ = Op::Add; }
    | "-="                                              { $$ = Op::Sub; }
    | "*="                                              { $$ = Op::Mul; }
    | "/="                                              { $$ = Op::Div; }
    | "%="                                              { $$ = Op::Mod; }
    | "<<="                                             { $$ = Op::Left; }
    | ">>="                                             { $$ = Op::Right; }
    | "&="                                              { $$ = Op::And; }
    | "^="                                              { $$ = Op::Xor; }
    | "|="                                              { $$ = Op::Or; }
    ;

step_operator
    : "++"                                              { $$ = Op::Inc; }
    | "--"                                              { $$ = Op::Dec; }
    ;

call
    : operand '(' argument_list ')'                     { $$ = c.calls.Call($1, $3); }
    ;

argument_list
    : %empty                                            {}
    | arguments
    ;

arguments
    : expression                                        { $$.push_back($1); }
    | arguments ',' expression                          { $$ = Append($1, $3); }
    ;

// A reference takes in the prefix "*" and "&" before any other operator applies, so `*p++` is `(*p)++`.
operand
    : reference
    ;

reference
    : IDENTIFIER                                        { $$ = c.references.Ident($1); }
    | constant
    | '(' expression ')'                                { $$ = $2; }
    | reference '.' IDENTIFIER                          { $$ = c.references.Member($1, $3, Access::Dot); }
    | reference "->" IDENTIFIER                         { $$ = c.references.Member($1, $3, Access::Arrow); }
    | reference subscript_list %prec PREFIX             { $$ = c.references.Subscript($1, $2); }
    | '*' reference %prec PREFIX                        { $$ = c.references.Indirection($2); }
    | '&' reference %prec PREFIX                        { $$ = c.references.AddressOf($2); }
    ;

subscript_list
    : '[' expression ']'                                { $$.push_back($2); }
    | subscript_list '[' expression ']'                 { $$ = Append($1, $3); }
    ;

constant
    : number                                            { $$ = c.emitter.Number($1); }
    | CHAR_CONSTANT                                     { $$ = c.emitter.Number(CharacterValue($1)); }
    | STRING_LITERAL                                    { $$ = c.emitter.StringLiteral($1); }
    | sizeof_open type ')'                              { $$ = c.references.SizeOf($2.type); }
    | sizeof_open reference ')'                         { $$ = c.references.SizeOf($2, $1); }
    ;

sizeof_open
    : SIZEOF '('                                        { $$ = c.emitter.NewLabel(); }
    ;

number
    : CONSTANT                                          { $$ = NumberValue($1); }
    | FLOAT_CONSTANT                                    { $$ = NumberValue($1); }
    ;
