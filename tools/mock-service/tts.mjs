// The guide's voice for the loopback service: POST /api/tts {text} answers the text spoken by
// Debian's espeak-ng as WAV audio. The text goes to espeak-ng on its standard input (never on a
// command line or through a shell), at most 600 characters, and a run that takes too long is
// stopped.
import { spawn } from 'node:child_process';

export const TTS_MAX_CHARS = 600;
export const TTS_TIMEOUT_MS = 15_000;
/** espeak-ng's fixed arguments: an American English voice at a calm rate, WAV on stdout. */
export const ESPEAK_ARGS = ['--stdout', '-v', 'en-us', '-s', '160'];

/** Runs espeak-ng over `text`; resolves with its WAV bytes, rejects when it fails or runs over. */
export function espeak(text, { command = 'espeak-ng', timeoutMs = TTS_TIMEOUT_MS } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, ESPEAK_ARGS, { stdio: ['pipe', 'pipe', 'ignore'] });
    const chunks = [];
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('espeak-ng timed out'));
    }, timeoutMs);
    child.stdout.on('data', (c) => chunks.push(c));
    child.on('error', (e) => {
      clearTimeout(timer);
      reject(e);
    });
    child.on('close', (code) => {
      clearTimeout(timer);
      if (code === 0 && chunks.length > 0) resolve(Buffer.concat(chunks));
      else reject(new Error(`espeak-ng exited with ${code}`));
    });
    child.stdin.on('error', () => undefined);
    child.stdin.end(text);
  });
}

/** The answer to a speech request body: {status, bytes, type} or {status, json}. */
export async function speechAnswer(body, speak = espeak) {
  let text;
  try {
    text = JSON.parse(body.toString('utf8')).text;
  } catch {
    text = undefined;
  }
  if (typeof text !== 'string' || text.trim() === '') {
    return { status: 422, json: { error: 'text must be a non-empty string' } };
  }
  if (text.length > TTS_MAX_CHARS) {
    return { status: 413, json: { error: `text is longer than ${TTS_MAX_CHARS} characters` } };
  }
  try {
    return { status: 200, bytes: await speak(text), type: 'audio/wav' };
  } catch {
    return { status: 503, json: { error: 'speech is unavailable' } };
  }
}
