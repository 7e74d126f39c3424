/*
 * Runs script images through an executor and checks the native calls, variables and log lines that
 * result. ScriptAssembler builds most images, while Hex spells out those whose exact bytes matter.
 * Machine owns an image and its executor and serves as the executor's natives, so one Run returns
 * the calls of one slice as text. An executor turns invalid when its image is refused, when the
 * code breaks a rule or when the script reaches its end. Many tests read the log as well, because
 * a faulty script reports there instead of throwing.
 */
#include "framework/script/QxScriptExecutor.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <sstream>

#include "sample/writers/ScriptAssembler.h"
#include "support/Allocations.h"
#include "support/Files.h"

namespace {

using sample::ScriptAssembler;
using sample::ValueOf;
using sample::Variable;
using testing::ElementsAre;
using testing::IsEmpty;
using Operands = std::initializer_list<ScriptAssembler::Operand>;
using Text = const QxScriptText&;

/// Opcodes are given by their numbers here, since those are what stored scripts hold.
ScriptAssembler Op(int opcode, Operands operands = {}) {
    // The operands are pushed in the order given, ahead of the opcode. The cast also lets through
    // numbers that no opcode has, such as -1 or 102.
    return ScriptAssembler().Emit(static_cast<QxOpcode>(opcode), operands);
}

/// An executor whose natives only write down how they were called. `Wait` alone ends the slice.
class Machine final : public QxScriptNatives {
public:
    explicit Machine(Bytes image) : image_(std::move(image)), executor(*this, image_) {}
    explicit Machine(const ScriptAssembler& script) : Machine(script.Assemble()) {}

    /// The calls of one slice.
    std::vector<std::string> Run() {
        executor.Execute();
        // Taking the list also empties it, so the next slice starts with no calls.
        return std::exchange(calls_, {});
    }

    // The variable must stand in the image's symbol table, as the pointer found is used unchecked.
    float Number(std::string_view variable) { return executor.FindSymbol(variable)->GetNumber(); }
    std::string String(std::string_view variable) { return executor.FindSymbol(variable)->GetText().GetCString(); }

private:
    template <class... Arguments>
    void Note(const char* native, const Arguments&... arguments) {
        // Leaves before any string is built, so that an allocation count covers the executor
        // alone.
        if (silent) return;
        std::ostringstream call;
        ((call << native), ..., (call << ' ' << Printable(arguments)));
        calls_.push_back(call.str());
    }
    static std::string_view Printable(Text text) { return text; }
    // Flags and integers pass through here too: true prints as 1, and 2147483647 as 2.14748e+09,
    // since a stream shows six digits by default.
    static double Printable(double number) { return number; }

    void ShowAnim(Text a, int n, bool wait) override { Note("ShowAnim", a, n, wait); }
    void ShowAnimAt(Text a, int n, bool wait, int x, int y) override { Note("ShowAnimAt", a, n, wait, x, y); }
    void WaitForAnim(Text a, int n) override { Note("WaitForAnim", a, n); }
    void HideAnim(Text a) override { Note("HideAnim", a); }
    void ReleaseAnim(Text a) override { Note("ReleaseAnim", a); }
    void CopyAnim(Text a, Text b, int x, int y, int z) override { Note("CopyAnim", a, b, x, y, z); }
    void PositionAnim(Text a, float x, float y, float z) override { Note("PositionAnim", a, x, y, z); }
    void MoveAnim(Text a, float x, float y, float z) override { Note("MoveAnim", a, x, y, z); }
    void PlaySound(Text s, bool wait, int channel, int volume, bool queue, bool preempt) override {
        Note("PlaySound", s, wait, channel, volume, queue, preempt);
    }
    void WaitForSound(Text s) override { Note("WaitForSound", s); }
    void StopSound(Text s) override { Note("StopSound", s); }
    void StopChannel(int channel) override { Note("StopChannel", channel); }
    void StopAllSounds() override { Note("StopAllSounds"); }
    void StartScript(Text s, bool wait) override { Note("StartScript", s, wait); }
    void WaitForScript(Text s) override { Note("WaitForScript", s); }
    void StopScript(Text s) override { Note("StopScript", s); }
    void StopAllScripts() override { Note("StopAllScripts"); }
    void SetSceneBound(bool bound) override { Note("SetSceneBound", bound); }
    void SendCommand(Text text) override { Note("SendCommand", text); }
    void SendNumber(int32_t number) override { Note("SendNumber", number); }
    void GoToNode(Text scene) override { Note("GoToNode", scene); }
    void PauseScene(bool pause) override { Note("PauseScene", pause); }
    void Wait(int32_t milliseconds) override {
        Note("Wait", milliseconds);
        // Ends the slice after this call; the next Execute goes on behind it.
        executor.Yield();
    }

    // Must stay declared before executor, which is built from it: members are initialised in the
    // order of declaration.
    Bytes image_;
    std::vector<std::string> calls_;

public:
    QxScriptExecutor executor;
    bool silent = false;
};

std::string TakeLog() {
    std::string log = ReadLog();
    // Emptied after each reading, so a case in a loop is compared with its own line only.
    WriteText("log.txt", "");
    return log;
}

TEST(QxScriptExecutor, RunsAnImageWrittenOutByHandWhichTheAssemblerMatches) {
    // The header holds version 5 and the symbol table's offset, 0x2A or 42. Code starts at byte 8,
    // and jump targets count from the start of the image: 0x24 is byte 36, where n is sent. Each
    // symbol record gives index, kind, name length and name. The words 6 and 7 do nothing, and 2.5
    // is cut to 2 when sent.
    const Bytes image =
        Hex("05000000 2A000000"
            "0100 00002040  0200 0000  0D00"  // n = 2.5, which stays on the stack
            "0300 2400  0800"                 // unless it is 0,
            "0200 0100  5D00  0600  0700"     // send "hi"
            "0400 0000  5E00"                 // send n
            "02000000  00000000 02000000 01000000 'n'  01000000 01000000 02000000 'hi'");
    EXPECT_THAT(Machine(image).Run(), ElementsAre("SendCommand hi", "SendNumber 2"));

    ScriptAssembler script;
    script.Push(2.5).Emit(QxOpcode::Assign, {Variable{"n"}}).JumpIfZero("end");
    script.SendCommand("hi").Word(6).Word(7).Label("end").SendNumber(ValueOf{"n"});
    EXPECT_EQ(script.Assemble(), image);
}

TEST(QxScriptExecutor, ComputesWithNumbers) {
    // Opcode 18 cuts its operands to integers first, so 7.9 and 2.9 leave 1, and 0.5 becomes a
    // zero divisor that yields 0. The pair -1e20 and -1 would overflow a plain integer remainder.
    // Of the text comparisons, 39 gives only a sign and takes bytes as unsigned, so 0xE9 comes
    // after z; 40 ignores case and gives a difference, as -2 for A and c.
    const struct {
        ScriptAssembler script;
        float result;
    } cases[] = {
        {Op(14, {7, 2}), 9},     {Op(15, {7, 2}), 5},        {Op(16, {7, 2}), 14},       {Op(17, {7, 2}), 3.5f},
        {Op(18, {7.9, 2.9}), 1}, {Op(18, {-7, 2}), -1},      {Op(18, {7, 0.5}), 0},      {Op(18, {-1e20, -1}), 0},
        {Op(19, {7}), -7},       {Op(20, {7, 2}), 49},       {Op(21, {0.9}), 0},         {Op(21, {-3}), 0},
        {Op(21, {1}), 1},        {Op(22, {M_PI / 2}), 1},    {Op(23, {M_PI}), -1},       {Op(24, {6.25}), 2.5f},
        {Op(25, {2, 2}), 1},     {Op(25, {2, 3}), 0},        {Op(26, {2, 2}), 0},        {Op(26, {2, 3}), 1},
        {Op(27, {0, 0.5}), 1},   {Op(27, {0, 0}), 0},        {Op(28, {0.5, -1}), 1},     {Op(28, {1, 0}), 0},
        {Op(29, {0}), 1},        {Op(29, {0.5}), 0},         {Op(30, {3, 2}), 1},        {Op(30, {2, 2}), 0},
        {Op(31, {2, 2}), 1},     {Op(31, {1, 2}), 0},        {Op(32, {1, 2}), 1},        {Op(32, {2, 2}), 0},
        {Op(33, {2, 2}), 1},     {Op(33, {3, 2}), 0},        {Op(39, {"ab", "az"}), -1}, {Op(39, {"a", "A"}), 1},
        {Op(39, {"a", "a"}), 0}, {Op(39, {"\xE9", "z"}), 1}, {Op(40, {"Ab", "aB"}), 0},  {Op(40, {"A", "c"}), -2},
        {Op(5, {4, 5}), 4},      {Op(11, {4, "word"}), 4},
    };
    // Copied out of the constant table, because Emit appends to the script it is called on.
    for (auto [script, result] : cases) {
        Machine machine(script.Emit(QxOpcode::Assign, {Variable{"result"}}));
        machine.Run();
        EXPECT_FLOAT_EQ(machine.Number("result"), result) << testing::PrintToString(script.Assemble());
    }
    EXPECT_EQ(ReadLog(), "");
}

TEST(QxScriptExecutor, RandomNumbersCoverOneToNAndNeverPass32768) {
    const auto draw = [](int n) {
        std::set<float> seen;
        for (int i = 0; i < 200; ++i) {
            // Each draw has a new executor, so the numbers must not start over with each one. In
            // 200 draws from six, a given number is missing with a chance of about 1 in 10^16.
            Machine machine(Op(21, {n}).Emit(QxOpcode::Assign, {Variable{"r"}}));
            machine.Run();
            seen.insert(machine.Number("r"));
        }
        return seen;
    };
    EXPECT_THAT(draw(6), ElementsAre(1, 2, 3, 4, 5, 6));
    // The set is sorted, so its last element is the largest draw.
    EXPECT_LE(*draw(1'000'000).rbegin(), 32768);
}

TEST(QxScriptExecutor, BuildsTextsAndPushesTheirDestination) {
    const Variable to{"to"};
    // A text holds 31 characters: twenty a's and twenty b's keep eleven b's, and 2^120 loses the
    // last six of its 37 digits. Numbers get up to six decimals without trailing zeros, though 10
    // must keep its own. Joining a text to itself must read the source before overwriting it.
    const struct {
        ScriptAssembler script;
        std::string text;
    } cases[] = {
        {Op(36, {"hay", to}), "hay"},
        {Op(37, {"hay", "stack", to}), "haystack"},
        {Op(37, {std::string(20, 'a'), std::string(20, 'b'), to}), std::string(20, 'a') + std::string(11, 'b')},
        {Op(36, {"ab", to}).Emit(QxOpcode::JoinText, {to, to}), "abab"},
        {Op(38, {2.5, to}), "2.5"},
        {Op(38, {-0.25, to}), "-0.25"},
        {Op(38, {10, to}), "10"},
        {Op(38, {0, to}), "0"},
        {Op(38, {0.1234567, to}), "0.123457"},
        {Op(38, {0x1p120, to}), "1329227995784915872903807060280"},
    };
    for (auto [script, text] : cases) {
        // SendCommand gets no operand here: it sends the destination that the text opcode left on
        // the stack.
        Machine machine(script.Emit(QxOpcode::SendCommand));
        EXPECT_THAT(machine.Run(), ElementsAre("SendCommand " + text));
        EXPECT_EQ(machine.String("to"), text);
    }
}

TEST(QxScriptExecutor, HandsEachNativeItsOperands) {
    // A wait flag is pushed before the name but handed over after it. Numbers for integer
    // parameters are cut toward zero, so -40.7 becomes -40 and a flag of 0.5 becomes 0; NaN gives
    // 0 and 1e20 the largest 32-bit integer. MoveAnim and PositionAnim keep their fractions,
    // CopyAnim does not.
    const struct {
        ScriptAssembler script;
        std::string call;
    } cases[] = {
        {Op(43, {1, "a", 2.9}), "ShowAnim a 2 1"},
        {Op(44, {0.5, "a", 2, 30.7, -40.7}), "ShowAnimAt a 2 0 30 -40"},
        {ScriptAssembler().WaitForAnim("a", 3), "WaitForAnim a 3"},
        {Op(49, {"a", 3, 9, "b"}), "WaitForAnim a 3"},
        {Op(50, {"a"}), "HideAnim a"},
        {Op(51, {"a"}), "ReleaseAnim a"},
        {Op(53, {"a", "b", 1.5, 2, 3}), "CopyAnim a b 1 2 3"},
        {Op(56, {"a", 1.5, 2, 3}), "MoveAnim a 1.5 2 3"},
        {Op(57, {"a", 1.5, 2, 3}), "PositionAnim a 1.5 2 3"},
        {Op(62, {1, "s", 4, 90, 0, 1}), "PlaySound s 1 4 90 0 1"},
        {Op(63, {"s"}), "WaitForSound s"},
        {Op(64, {"s"}), "StopSound s"},
        {Op(65, {13}), "StopChannel 13"},
        {Op(66), "StopAllSounds"},
        {Op(86, {1, "s"}), "StartScript s 1"},
        {Op(87, {"s"}), "WaitForScript s"},
        {Op(88, {"s"}), "StopScript s"},
        {Op(89), "StopAllScripts"},
        {Op(91, {0}), "SetSceneBound 0"},
        {Op(93, {"go"}), "SendCommand go"},
        {Op(94, {-7.9}), "SendNumber -7"},
        {Op(94, {std::nan("")}), "SendNumber 0"},
        {Op(95, {1e20}), "Wait 2.14748e+09"},
        {Op(96, {"yard"}), "GoToNode yard"},
        {Op(97, {1}), "PauseScene 1"},
    };
    for (const auto& [script, call] : cases) EXPECT_THAT(Machine(script).Run(), ElementsAre(call));
    EXPECT_EQ(ReadLog(), "");
}

TEST(QxScriptExecutor, IdleOpcodesTakeExactlyTheirOperandsWhateverTheyAre) {
    // The row's position is the operand count, so the empty rows for 3 and 7 must stay.
    const std::vector<int> byOperandCount[] = {
        {6, 7, 55, 69},
        {10, 68, 72, 78, 80, 81, 85, 92, 98, 99},
        {61, 73, 74, 75, 76, 77, 84, 90},
        {},
        {46, 54, 79},
        {45, 47, 67},
        {48, 52, 60},
        {},
        {100},
        {101},
    };
    for (size_t count = 0; count < std::size(byOperandCount); ++count) {
        for (const int opcode : byOperandCount[count]) {
            ScriptAssembler script;
            script.Push(42);
            // Index -1 names no symbol and would end the script if used, which shows that idle
            // opcodes never look at their operands. Taking one too few leaves such a symbol on top
            // for SendNumber; taking one too many removes the 42.
            for (size_t i = 0; i < count; ++i) script.Emit(QxOpcode::PushSymbol).Word(-1);
            script.Word(opcode).Emit(QxOpcode::SendNumber);
            EXPECT_THAT(Machine(script).Run(), ElementsAre("SendNumber 42")) << opcode;
        }
    }
    EXPECT_EQ(ReadLog(), "");
}

TEST(QxScriptExecutor, JumpsOnZeroAndOnWhatIsNoNumber) {
    // NaN compares equal to nothing, zero included, so it needs a rule of its own: it jumps as
    // zero does.
    for (const auto& [condition, jumps] : {std::pair{0.0, true}, {-0.0, true}, {std::nan(""), true}, {0.5, false}}) {
        Machine machine(ScriptAssembler().Push(condition).JumpIfZero("end").SendNumber(1).Label("end"));
        EXPECT_EQ(machine.Run().empty(), jumps) << condition;
        EXPECT_FALSE(machine.executor.IsValid());
    }
}

TEST(QxScriptExecutor, KeepsStackAndVariablesBetweenSlices) {
    ScriptAssembler script;
    // With laps at 2, slice one waits 2, slice two counts down to 1, jumps back and waits 1, and
    // slice three reaches 0 and falls through to send the 99 pushed at the start. Assign leaves
    // its value for the jump, which takes it off; otherwise the 99 would not be on top.
    script.Push(99).Label("lap").SendCommand(Variable{"word"}).Wait(ValueOf{"laps"});
    script.Emit(QxOpcode::Subtract, {ValueOf{"laps"}, 1}).Emit(QxOpcode::Assign, {Variable{"laps"}});
    Machine machine(script.JumpUnlessZero("lap").Emit(QxOpcode::SendNumber));

    // Variable names are matched by case, so this one is not found.
    EXPECT_FALSE(machine.executor.SetNumberVariable("Laps", 5));
    EXPECT_TRUE(machine.executor.SetNumberVariable("laps", 2));
    EXPECT_THAT(machine.Run(), ElementsAre("SendCommand ", "Wait 2"));
    EXPECT_TRUE(machine.executor.SetStringVariable("word", std::string(40, 'x')));
    EXPECT_THAT(machine.Run(), ElementsAre("SendCommand " + std::string(31, 'x'), "Wait 1"));
    EXPECT_TRUE(machine.executor.IsValid());
    EXPECT_THAT(machine.Run(), ElementsAre("SendNumber 99"));
    EXPECT_FALSE(machine.executor.IsValid());
    EXPECT_THAT(machine.Run(), IsEmpty());
}

TEST(QxScriptExecutor, SurvivesAFullAndAnEmptyStack) {
    ScriptAssembler script;
    // The stack holds 30 values, so the 31st push is dropped and 30 is on top. One send and 29
    // discards empty it, and the last send then gets 0 instead of ending the script.
    for (int i = 1; i <= 31; ++i) script.Push(i);
    script.Emit(QxOpcode::SendNumber);
    for (int i = 1; i <= 29; ++i) script.Emit(QxOpcode::DiscardNumber);
    EXPECT_THAT(Machine(script.Emit(QxOpcode::SendNumber)).Run(), ElementsAre("SendNumber 30", "SendNumber 0"));
    EXPECT_EQ(ReadLog(), "script stack overflow!\nscript stack underflow!\n");
}

TEST(QxScriptExecutor, RefusesAWrongVersionOrAnUnsoundSymbolTable) {
    EXPECT_FALSE(Machine(Hex("04000000 08000000 00000000")).executor.IsValid());
    EXPECT_EQ(TakeLog(), "Script executor error: executor version 5, script compiled with compiler version 4\n");
    // An empty table right behind the header is valid, even with no code at all.
    EXPECT_TRUE(Machine(Hex("05000000 08000000 00000000")).executor.IsValid());

    // Each case follows a correct version number. The third offset, 13, lies behind an image of 12
    // bytes, and the name of 32 characters is one longer than a text can hold.
    for (const char* rest : {
             "",                                                  // no offset
             "04000000 00000000",                                 // a table inside the header
             "0D000000 00000000",                                 // or behind the end
             "F8FFFFFF 00000000",                                 // or before the start
             "08000000",                                          // no count
             "08000000 FFFFFF7F",                                 // more symbols than bytes
             "08000000 01000000 01000000 00000000 00000000",      // an index out of range
             "08000000 01000000 00000000 03000000 00000000",      // an unknown kind
             "08000000 01000000 00000000 00000000 02000000 'a'",  // a name cut off
             "08000000 01000000 00000000 00000000 20000000 '12345678901234567890123456789012'",
             "08000000 02000000 01000000 00000000 00000000 01000000 00000000 00000000",  // an index given twice
             "08000000 02000000 00000000 00000000 04000000 'abcd' 01000000 00000000",    // a record cut off
         }) {
        EXPECT_FALSE(Machine(Hex(std::string("05000000 ") + rest)).executor.IsValid()) << rest;
        EXPECT_EQ(TakeLog(), "Script executor error: error loading symbol table\n") << rest;
    }
}

TEST(QxScriptExecutor, CodeThatMakesNoSenseEndsTheScriptWithOneLogLine) {
    // The appended send would show up as a call if the executor merely skipped the faulty
    // operation and went on.
    const auto thenSend = [](ScriptAssembler script) { return script.SendNumber(1).Assemble(); };
    std::vector<std::pair<Bytes, std::string>> cases = {
        {thenSend(Op(3).Word(6).Word(9)), "jump to before the code"},
        {thenSend(Op(3).Word(-2).Word(9)), "jump to before the code"},
        {thenSend(Op(4).Word(0)), "symbol index out of range"},
        {thenSend(Op(2).Word(-1).Word(93)), "symbol index out of range"},
        {thenSend(Op(2).Word(1).Word(2).Word(1).Word(36)), "symbol index out of range"},
        {Op(1).Word(0).Assemble(), "the code ends in the middle of an operation"},
        {Op(4).Assemble(), "the code ends in the middle of an operation"},
        {Hex("05000000 09000000 42 00000000"), "the code ends in the middle of an operation"},
        {thenSend(ScriptAssembler().Label("again").Jump("again")), "the script runs on and on without waiting"},
    };
    // Has to run before the unknown opcodes are added, since their messages start differently.
    for (auto& [image, message] : cases) message = "Script executor error: " + message + "\n";
    for (const int opcode : {0, -1, 12, 34, 35, 41, 42, 58, 59, 70, 71, 82, 83, 102})
        cases.emplace_back(thenSend(Op(opcode)), "Bad error: unknown opcode " + std::to_string(opcode) + ".\n");

    for (const auto& [image, message] : cases) {
        Machine machine(image);
        EXPECT_THAT(machine.Run(), IsEmpty()) << message;
        EXPECT_FALSE(machine.executor.IsValid());
        EXPECT_EQ(TakeLog(), message);
    }
}

TEST(QxScriptExecutor, ALongLoopRunsToItsEndWithoutAllocating) {
    const Variable text{"text"};
    ScriptAssembler script;
    // These 2000 laps never wait, so they must also stay below the limit that stops an endless
    // loop.
    script.Set("n", 2000).Label("again");
    script.Push("a name of more than sixteen ").Emit(QxOpcode::NumberToText, {ValueOf{"n"}, text});
    // JoinText takes the pushed words, the text left by NumberToText and the destination. The
    // result outgrows the buffer that common std::string versions keep inside the object, so a
    // temporary string would show up as an allocation.
    script.Emit(QxOpcode::JoinText, {text}).Emit(QxOpcode::HideAnim);
    script.Emit(QxOpcode::Subtract, {ValueOf{"n"}, 1}).Emit(QxOpcode::Assign, {Variable{"n"}});
    Machine machine(script.JumpUnlessZero("again"));
    machine.silent = true;

    EXPECT_EQ(AllocationsOf([&] { machine.executor.Execute(); }), 0U);
    EXPECT_EQ(machine.String("text"), "a name of more than sixteen 1");
    // Proves that the counter notices allocations, without which the zero above would mean
    // nothing.
    EXPECT_GT(AllocationsOf([&] { script.Assemble(); }), 0U);
}

TEST(ScriptAssembler, RefusesWhatAScriptCannotHold) {
    // A jump may stand before its label, so a missing one is noticed only on assembling, while a
    // repeated label is refused at once.
    EXPECT_THROW(ScriptAssembler().Jump("nowhere").Assemble(), std::invalid_argument);
    EXPECT_THROW(ScriptAssembler().Label("twice").Label("twice"), std::invalid_argument);
    EXPECT_THROW(ScriptAssembler().SendCommand(std::string(32, 'x')), std::invalid_argument);
}

}  // namespace
