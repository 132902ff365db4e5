// The Linux build of the program, as the reference that the page must equal: keys from a pipe,
// the report from its output, as `toe-transient < keys > report.txt` gives them.
import {spawn, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

export const LINUX_PROGRAM = resolve(process.env.TOE_LINUX_PROGRAM ?? 'build/toe-transient');
const WAIT_MILLISECONDS = 20000;

// The whole of `keys` on standard input, which then ends.
export function runWithKeys(keys) {
  const run = spawnSync(LINUX_PROGRAM, [], {input: keys, maxBuffer: 1 << 24});
  if (run.error) throw run.error;
  return {report: run.stdout, status: run.status};
}

// As runWithKeys, with the graph and the table asked for: their bytes, or null for a file that
// the run did not write.
export function runWithFiles(keys) {
  const folder = mkdtempSync(join(tmpdir(), 'toe-linux-files-'));
  try {
    const graphFile = join(folder, 'graph.svg');
    const tableFile = join(folder, 'table.csv');
    const run = spawnSync(LINUX_PROGRAM, ['--plot', graphFile, '--csv', tableFile], {
      input: keys,
      maxBuffer: 1 << 24,
      stdio: ['pipe', 'pipe', 'ignore'],
    });
    if (run.error) throw run.error;
    const contents = (file) => {
      try {
        return readFileSync(file);
      } catch {
        return null;
      }
    };
    return {
      report: run.stdout,
      status: run.status,
      graph: contents(graphFile),
      table: contents(tableFile),
    };
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The read system call's number, by which /proc says that the program waits for input.
const READ_SYSCALL = new Map([
                       ['x64', '0'],
                       ['arm64', '63'],
                     ]).get(process.arch);

// Whether the process sits in read() on its standard input: it has taken every key sent so far
// and written everything before that wait, as it does before every read.
function waitsForInput(pid) {
  try {
    const [call, descriptor] = readFileSync(`/proc/${pid}/syscall`, 'utf8').split(' ');
    return call === READ_SYSCALL && descriptor === '0x0';
  } catch {
    return false;  // the process has gone
  }
}

const sleep = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));

// `keys` into a pipe that stays open, then the break key once the program waits for more: the
// SIGINT that a terminal's Ctrl-C sends. The program must be waiting at the same place as a
// person who has typed those keys and presses Ctrl-C.
export async function runWithBreakAfter(keys) {
  if (READ_SYSCALL === undefined) throw new Error(`no read system call known for ${process.arch}`);
  const program = spawn(LINUX_PROGRAM, [], {stdio: ['pipe', 'pipe', 'ignore']});
  const chunks = [];
  let lastOutput = Date.now();
  program.stdout.on('data', (chunk) => {
    chunks.push(chunk);
    lastOutput = Date.now();
  });
  let ended = false;
  program.on('exit', () => {
    ended = true;
  });
  const closed = new Promise((done) => program.on('close', (code, signal) => done({code, signal})));
  await new Promise((written) => program.stdin.write(keys, written));

  // Waiting in read() twice, some time apart, with no output between: the keys just written
  // have been read, not merely sent while an earlier read was still being woken. A run that
  // the keys have ended takes no break key.
  const deadline = Date.now() + WAIT_MILLISECONDS;
  for (let settled = 0; settled < 2 && !ended;) {
    if (Date.now() > deadline) throw new Error('the Linux program never came to wait for input');
    const since = Date.now();
    await sleep(15);
    settled = waitsForInput(program.pid) && lastOutput < since ? settled + 1 : 0;
  }
  if (!ended) program.kill('SIGINT');
  const {code, signal} = await closed;
  program.stdin.destroy();
  if (signal) throw new Error(`the Linux program was killed by ${signal}`);
  return {report: Buffer.concat(chunks), status: code};
}
