// The statements that say where a script's files are.
//@ write parts/extra.wdl var found = 1;
//@ plugin adder as elsewhere/adder.dll
//@ file saves/slot2.SAV exists
path "parts";
plugindir "elsewhere";
savedir "saves";
savedir "ignored";
include <expect.wdl>;
include <extra.wdl>;

dllfunction subtract(a, b);

function main() {
    expect(subtract(3, found), 2);
    save "slot", 2;
    sys_exit(NULL);
}
