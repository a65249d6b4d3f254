// Operator evaluation: arithmetic with caught floating-point faults, integer operators
// with wrapping, and the relational and equality rules.
#include "script/core/operators.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "script/core/error_table.h"
#include "script/core/errors.h"
#include "script/core/object.h"

namespace kestrin::script {

namespace {

// Raised for an undefined operand; it carries no details, so the message is empty.
[[noreturn]] void NameError() { RaiseError(ScriptError::OperandName); }

[[noreturn]] void TypeError(const Value& a) { RaiseError(ScriptError::OperandType, {ValueTypeName(a.type())}); }

[[noreturn]] void TypeError(const Value& l, const Value& r) {
  RaiseError(ScriptError::OperandTypes, {ValueTypeName(l.type()), ValueTypeName(r.type())});
}

// Binary operators reject these three kinds outright. Unary operators reject only function and
// NaN, and accept infinity for + and -.
bool BadOperand(TJValueType t) { return t == vtFunction || t == vtInfinity || t == vtNaN; }

// Result of a floating-point operation whose fault (overflow, division by zero, invalid)
// is caught: the value itself when finite, else infinity with the given sign, or NaN.
Value Faulted(double r, bool negative) {
  // A NaN result stays NaN. An infinite result takes the sign the caller passes, so the double's
  // own sign is not used.
  if (std::isnan(r)) return Value::NaN();
  if (std::isinf(r)) return Value::Infinity(negative);
  return Value::Double(r);
}

Value Arithmetic(int code, const Value& l, const Value& r) {
  double a = ValueToNumber(l), b = ValueToNumber(r);
  switch (code) {
    // The sign of an overflowing sum or difference comes from the left operand: -1e308 + -1e308
    // gives negative infinity.
    case opAdd: return Faulted(a + b, a < 0);
    case opSub: return Faulted(a - b, a < 0);
    // The product is negative when exactly one operand is negative: 1e200 * -1e200 gives negative
    // infinity.
    case opMul: return Faulted(a * b, (a < 0) != (b < 0));
    case opDiv:
      // A zero divisor is handled before dividing. 0/0 gives NaN, and -6/0 gives negative
      // infinity.
      if (b == 0) return a == 0 ? Value::NaN() : Value::Infinity((a < 0) != (b < 0));
      return Faulted(a / b, (a < 0) != (b < 0));
    default: return Value();
  }
}

// The relational rule; code is one of < > <= >=.
bool Relational(int code, const Value& l, const Value& r) {
  TJValueType lt = l.type(), rt = r.type();
  auto pick = [code](auto a, auto b) {
    switch (code) {
      case opLess: return a < b;
      case opGreater: return a > b;
      case opLessEq: return a <= b;
      default: return a >= b;
    }
  };
  // When both sides have the same kind, integers or doubles, they are compared directly without
  // conversion.
  if (lt == vtInteger && rt == vtInteger) return pick(l.integer(), r.integer());
  if (lt == vtDouble && rt == vtDouble) return pick(l.dbl(), r.dbl());
  // Infinity counts as numeric here, so that it is ordered against numbers rather than compared as
  // text.
  bool ln = ValueIsNumeric(l) || lt == vtInfinity, rn = ValueIsNumeric(r) || rt == vtInfinity;
  if (!ln || !rn) {
    if (lt == vtNaN || rt == vtNaN) return false;
    // With a non-numeric side, the two texts are compared and the result is set against 0. For
    // "abc" < "abd", compare gives a negative value, and pick(negative, 0) is true for opLess.
    return pick(ValueToString(l).view().compare(ValueToString(r).view()), 0);
  }
  // Two infinities: -Infinity < +Infinity is true. <= holds whenever the left is negative, and >=
  // holds whenever the right is negative.
  if (lt == vtInfinity && rt == vtInfinity) {
    switch (code) {
      case opLess: return l.negative() && !r.negative();
      case opGreater: return !l.negative() && r.negative();
      case opLessEq: return l.negative();
      default: return r.negative();
    }
  }
  // An infinite operand decides the result against any finite one: -Infinity < 5 is true, and
  // +Infinity > 5 is true.
  if (lt == vtInfinity) return (code == opLess || code == opLessEq) ? l.negative() : !l.negative();
  if (rt == vtInfinity) return (code == opLess || code == opLessEq) ? !r.negative() : r.negative();
  // Mixed numeric kinds, such as an integer against a double or a numeric string, are compared as
  // doubles.
  return pick(ValueToNumber(l), ValueToNumber(r));
}

}  // namespace

Value IntegerOperator(int code, int32_t a, int32_t b) {
  // The shift count keeps only its low 5 bits, so 1 << 33 shifts by 1 and gives 2. The unsigned
  // copy makes << and >>> act on the bit pattern.
  uint32_t ua = static_cast<uint32_t>(a), count = static_cast<uint32_t>(b) & 31u;
  switch (code) {
    case opIntDiv:
      // Integer division by zero follows floating division: 0 gives NaN, and any other dividend
      // gives infinity with the dividend's sign.
      if (b == 0) return a == 0 ? Value::NaN() : Value::Infinity(a < 0);
      // A divisor of -1 is taken apart because INT32_MIN / -1 cannot be represented. WrapNeg
      // returns INT32_MIN unchanged.
      if (b == -1) return Value::Integer(WrapNeg(a));
      return Value::Integer(a / b);
    case opMod:
      if (b == 0) return Value::NaN();
      if (b == -1) return Value::Integer(0);
      // The remainder truncates and takes the dividend's sign: -7 % 3 is -1.
      return Value::Integer(a % b);
    case opShl: return Value::Integer(static_cast<int32_t>(ua << count));
    case opShr: return Value::Integer(a >> count);
    // The unsigned shift fills with zeros, while opShr above keeps the sign: -8 >> 1 is -4, but -8
    // >>> 28 is 15.
    case opUShr: return Value::Integer(static_cast<int32_t>(ua >> count));
    case opBitAnd: return Value::Integer(a & b);
    case opBitXor: return Value::Integer(a ^ b);
    case opBitOr: return Value::Integer(a | b);
    default: return Value();
  }
}

void EvalUnaryOperator(int code, const Value& operand, Value& result) {
  result = Value();
  TJValueType t = operand.type();
  if (t == vtUndefined) NameError();
  if (t == vtFunction || t == vtNaN) TypeError(operand);
  switch (code) {
    case opPlus:
      // Unary plus keeps doubles and infinities as they are. Every other kind, strings and
      // booleans included, becomes an integer.
      result = (t == vtDouble || t == vtInfinity) ? operand : Value::Integer(ValueToInteger(operand));
      break;
    case opMinus:
      if (t == vtDouble) result = Value::Double(0 - operand.dbl());
      else if (t == vtInfinity) result = Value::Infinity(!operand.negative());
      else result = Value::Integer(WrapNeg(ValueToInteger(operand)));
      break;
    case opBitNot:
      // Infinity passes the earlier checks, but bitwise not has no integer to work on and raises a
      // type error.
      if (t == vtInfinity) TypeError(operand);
      result = Value::Integer(~ValueToInteger(operand));
      break;
    default: break;
  }
}

void EvalBinaryOperator(int code, const Value& left, const Value& right, Value& result) {
  result = Value();
  TJValueType lt = left.type(), rt = right.type();
  if (lt == vtUndefined || rt == vtUndefined) NameError();
  if (BadOperand(lt) || BadOperand(rt)) TypeError(left, right);
  switch (code) {
    case opAdd:
      // + joins text when either side is a string, String object or StringBuffer: "a" + 1 gives
      // "a1". Otherwise it falls through to arithmetic.
      if (ValueIsString(left) || ValueIsString(right)) {
        StrRef a = ValueToString(left);
        a.Append(ValueToString(right).view());
        result = Value::String(std::move(a));
        return;
      }
      [[fallthrough]];
    case opSub:
    case opMul:
    case opDiv: result = Arithmetic(code, left, right); return;
    case opIntDiv:
    case opMod:
    case opShl:
    case opShr:
    case opUShr:
    case opBitAnd:
    case opBitXor:
    case opBitOr: result = IntegerOperator(code, ValueToInteger(left), ValueToInteger(right)); return;
    default: return;
  }
}

void EvalAssignOperator(int code, const Value& left, const Value& right, Value& result) {
  // The table is indexed by code - opMulAssign, so its order must follow opMulAssign through
  // opOrAssign: opModAssign (13) maps to index 4, which is opMod.
  static const int kBinary[] = {opMul, opDiv, opAdd, opSub, opMod, opShl, opShr, opUShr, opBitAnd, opBitXor, opBitOr};
  result = Value();
  if (code < opMulAssign || code > opOrAssign) return;
  EvalBinaryOperator(kBinary[code - opMulAssign], left, right, result);
}

bool StrictEquals(const Value& l, const Value& r) {
  TJValueType t = l.type();
  // Kinds must match first, so the integer 1 and the double 1.0 are not strictly equal.
  if (t != r.type()) return false;
  switch (t) {
    case vtInteger: return l.integer() == r.integer();
    case vtDouble: return l.dbl() == r.dbl();
    case vtUndefined:
    case vtNull: return true;
    case vtString: return l.text() == r.text();
    default: break;
  }
  // Two objects of string kind compare by text, not by identity.
  if (ValueIsString(l) && ValueIsString(r)) return ValueToString(l) == ValueToString(r);
  switch (t) {
    case vtObject: return l.object()->Equal(r.object());
    case vtBool: return l.boolean() == r.boolean();
    case vtFunction: return l.function() == r.function();
    case vtInfinity: return l.negative() == r.negative();
    case vtDispatch: return l.dispatch<CountedPayload>() == r.dispatch<CountedPayload>();
    default: return false;
  }
}

bool LooseEquals(const Value& l, const Value& r) {
  TJValueType lt = l.type(), rt = r.type();
  if (lt == rt) return StrictEquals(l, r);
  // Different string kinds compare by text: "ab" equals a String object holding "ab".
  if (ValueIsString(l) && ValueIsString(r)) return ValueToString(l) == ValueToString(r);
  // Numeric kinds compare as doubles, so the integer 1 loosely equals the double 1.0.
  if (ValueIsNumeric(l) && ValueIsNumeric(r)) return ValueToNumber(l) == ValueToNumber(r);
  if ((lt == vtNull && rt == vtUndefined) || (lt == vtUndefined && rt == vtNull)) return true;
  // NaN equals nothing, not even with the text comparison below.
  if (lt == vtNaN || rt == vtNaN) return false;
  return ValueToString(l) == ValueToString(r);
}

void EvalCompareOperator(int code, const Value& left, const Value& right, Value& result) {
  result = Value();
  bool b = false;
  switch (code) {
    case opNot: b = !ValueToBool(left); break;
    case opOr:
    // C++ short-circuits the right conversion when the left decides. The result is always a Bool,
    // never an operand.
    case opOrBoth: b = ValueToBool(left) || ValueToBool(right); break;
    case opAnd:
    case opAndBoth: b = ValueToBool(left) && ValueToBool(right); break;
    case opLess:
    case opGreater:
    case opLessEq:
    case opGreaterEq: b = Relational(code, left, right); break;
    case opEq: b = LooseEquals(left, right); break;
    case opNotEq: b = !LooseEquals(left, right); break;
    case opStrictEq: b = StrictEquals(left, right); break;
    case opStrictNotEq: b = !StrictEquals(left, right); break;
    default: break;
  }
  result = Value::Bool(b);
}

}  // namespace kestrin::script
