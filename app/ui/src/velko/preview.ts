// The browser preview's guide: 15 messages a month, chats in memory, and a fixed answer after
// 900 ms that says it is a preview (with the compost bays model for compost or toilet questions).
import { OutOfMessages, type VelkoChat, type VelkoClient, type VelkoUsage } from './api';

const ANSWER_MS = 900;
const MONTHLY = 15;
const TITLE_CHARS = 60;
const COMPOST = /compost|toilet/i;

function nextMonth(now: Date): string {
  return new Date(now.getFullYear(), now.getMonth() + 1, 1).toISOString();
}

export function createPreviewVelko(
  now: () => Date = () => new Date(),
  wait: (ms: number) => Promise<void> = (ms) => new Promise((r) => setTimeout(r, ms)),
): VelkoClient {
  const chats: VelkoChat[] = [];
  let used = 0;
  let nextId = 1;
  const usage = (): VelkoUsage => ({
    plan_label: 'Free',
    used,
    monthly_limit: MONTHLY,
    bonus_messages: 0,
    remaining: MONTHLY - used,
    resets_at: nextMonth(now()),
  });
  return {
    getVelkoUsage: () => Promise.resolve(usage()),
    listVelkoChats: () =>
      Promise.resolve(chats.map(({ id, title, updated_at }) => ({ id, title, updated_at }))),
    getVelkoChat: (id) => {
      const chat = chats.find((c) => c.id === id);
      return chat
        ? Promise.resolve(structuredClone(chat))
        : Promise.reject(new Error('Request failed (404)'));
    },
    deleteVelkoChat: (id) => {
      const i = chats.findIndex((c) => c.id === id);
      if (i >= 0) chats.splice(i, 1);
      return Promise.resolve();
    },
    sendVelkoMessage: async (text, chatId) => {
      if (used >= MONTHLY) throw new OutOfMessages(usage(), chatId);
      await wait(ANSWER_MS);
      const at = now().toISOString();
      let chat = chats.find((c) => c.id === chatId);
      if (!chat) {
        chat = { id: nextId++, title: text.slice(0, TITLE_CHARS), updated_at: at, messages: [] };
        chats.unshift(chat);
      }
      used += 1;
      chat.messages.push({
        id: `u${chat.messages.length}`,
        role: 'user',
        content: text,
        created_at: at,
      });
      const reply = {
        id: `a${chat.messages.length}`,
        role: 'assistant' as const,
        content:
          "This is the browser preview, so I can't look anything up for you here. In the desktop app I answer from Tarnwick's guides, scores and county rules.\n\n- Ask about a county, a rule or a system\n- I'll name the guides I used",
        sources: [{ title: 'Tarnwick guides', url: 'https://tarnwick.app/guides/' }],
        media: COMPOST.test(text)
          ? [{ type: 'model' as const, id: 'compostbays', title: 'Three-bay compost' }]
          : [],
        created_at: at,
      };
      chat.messages.push(reply);
      chat.updated_at = at;
      return { conversation_id: chat.id, reply, usage: usage() };
    },
  };
}
